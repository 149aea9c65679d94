/*
 * Builds the text of one EXECUTE BLOCK holding a fixed number of INSERTs and runs it with the
 * values of all its rows as one flat list. The constructor reads the declared column types from
 * the system tables and makes the statement once; executa then refills the same buffer for each
 * run. Parameters are declared row by row and, within a row, in column order, which is the order
 * executa copies the values in.
 */
#include "core/contascorrentes/LoteInsercoes.h"

#include <QHash>

namespace zovran::contascorrentes {

namespace {

// Each column's type as the table declares it, for the block's parameters. A column whose type
// is not one of these takes it from the column itself (TYPE OF COLUMN), which the engine looks up
// at every parameter: a block of named types prepares several times faster.
QHash<QString, QString> tiposDasColunas(db::Transaction& tx, const QString& tabela) {
    QHash<QString, QString> tipos;
    // The table name is compared as the catalogue stores it, upper case for an unquoted name; one
    // that matches nothing leaves the map empty, and each column then falls back to TYPE OF
    // COLUMN.
    const auto linhas = db::query(
        tx,
        QStringLiteral(
            "SELECT RF.RDB$FIELD_NAME AS COLUNA, F.RDB$FIELD_TYPE AS TIPO, F.RDB$FIELD_SUB_TYPE AS SUBTIPO, "
            "F.RDB$FIELD_SCALE AS ESCALA, F.RDB$FIELD_PRECISION AS PRECISAO, F.RDB$CHARACTER_LENGTH AS TAMANHO, "
            "CS.RDB$CHARACTER_SET_NAME AS CONJUNTO FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME "
            "= RF.RDB$FIELD_SOURCE LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = "
            "F.RDB$CHARACTER_SET_ID WHERE RF.RDB$RELATION_NAME = ?"),
        {tabela});
    for (const db::Row& r : linhas) {
        const int tipo = r["TIPO"].toInt();
        const int escala = r["ESCALA"].isNull() ? 0 : r["ESCALA"].toInt();
        const int subtipo = r["SUBTIPO"].isNull() ? 0 : r["SUBTIPO"].toInt();
        const QString conjunto = r["CONJUNTO"].toTrimmed();
        // The length counts characters, not bytes: 60 with UTF8 gives VARCHAR(60) CHARACTER SET
        // UTF8. The set is written out because a parameter without one would take the database's
        // default.
        const auto texto = [&](const char* nome) -> QString {
            if (r["TAMANHO"].isNull() || conjunto.isEmpty()) return {};
            return QStringLiteral("%1(%2) CHARACTER SET %3")
                .arg(QLatin1String(nome))
                .arg(r["TAMANHO"].toInt())
                .arg(conjunto);
        };
        // The catalogue keeps decimals as a negative scale on an integer type: an INTEGER with
        // scale -2, subtype 1 and precision 9 becomes NUMERIC(9,2). A null or zero precision takes
        // the digits given for the storage type, so a BIGINT with scale -2 and subtype 2 becomes
        // DECIMAL(18,2).
        const auto inteiro = [&](const char* nome, int digitos) -> QString {
            if (escala == 0 && subtipo == 0) return QLatin1String(nome);
            if (escala > 0) return {};
            const int precisao = r["PRECISAO"].isNull() || r["PRECISAO"].toInt() == 0 ? digitos : r["PRECISAO"].toInt();
            return QStringLiteral("%1(%2,%3)")
                .arg(subtipo == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
                .arg(precisao)
                .arg(-escala);
        };
        QString t;
        switch (tipo) {
            case 7:
                t = inteiro("SMALLINT", 4);
                break;
            case 8:
                t = inteiro("INTEGER", 9);
                break;
            case 16:
                t = inteiro("BIGINT", 18);
                break;
            case 10:
                t = QStringLiteral("FLOAT");
                break;
            case 27:
                // A scale here means a decimal column stored as floating point, which the plain
                // type name would not tell.
                t = escala == 0 ? QStringLiteral("DOUBLE PRECISION") : QString();
                break;
            case 12:
                t = QStringLiteral("DATE");
                break;
            case 13:
                t = QStringLiteral("TIME");
                break;
            case 35:
                t = QStringLiteral("TIMESTAMP");
                break;
            case 14:
                t = texto("CHAR");
                break;
            case 37:
                t = texto("VARCHAR");
                break;
            default:
                break;
        }
        // System names come padded with blanks; untrimmed, they would miss the lookup by column
        // name in textoDoBloco.
        if (!t.isEmpty()) tipos.insert(r["COLUNA"].toTrimmed(), t);
    }
    return tipos;
}

QString textoDoBloco(db::Transaction& tx, const QString& tabela, const QStringList& colunas, int linhas) {
    const QHash<QString, QString> tipos = tiposDasColunas(tx, tabela);
    QStringList tipoDe;
    for (const QString& c : colunas)
        tipoDe << tipos.value(c.toUpper(), QStringLiteral("TYPE OF COLUMN ") + tabela + u'.' + c);
    QString parametros, corpo;
    const QString insercao = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") +
                             colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (");
    for (int l = 0; l < linhas; ++l) {
        corpo += insercao;
        for (qsizetype c = 0; c < colunas.size(); ++c) {
            // The block takes question marks in its header only, so each INSERT refers to its
            // values by name. Two rows of two columns declare P0_0, P0_1, P1_0, P1_1, and the
            // second INSERT reads :P1_0, :P1_1.
            const QString nome = QStringLiteral("P%1_%2").arg(l).arg(c);
            if (!parametros.isEmpty()) parametros += QStringLiteral(", ");
            parametros += nome + u' ' + tipoDe[c] + QStringLiteral(" = ?");
            corpo += (c ? QStringLiteral(", :") : QStringLiteral(":")) + nome;
        }
        corpo += QStringLiteral(");\n");
    }
    return QStringLiteral("EXECUTE BLOCK (") + parametros + QStringLiteral(")\nAS\nBEGIN\n") + corpo +
           QStringLiteral("END");
}

}  // namespace

LoteInsercoes::LoteInsercoes(db::Transaction& tx, const QString& tabela, const QStringList& colunas, int linhas)
    : linhas_(linhas), colunas_(size_t(colunas.size())), bloco_(tx, textoDoBloco(tx, tabela, colunas, linhas)) {
    todos_.resize(size_t(linhas) * colunas_);
}

// Needs exactly linhas() rows of one value per column: the index runs through the buffer
// unchecked, and a short run would send values left from the one before.
// Encenacao::escreveEsperando calls it for a full run only.
void LoteInsercoes::executa(const std::vector<const db::Params*>& valores) {
    size_t k = 0;
    for (const db::Params* linha : valores)
        for (const db::Value& v : *linha) todos_[k++] = v;
    bloco_.execute(todos_);
}

}  // namespace zovran::contascorrentes
