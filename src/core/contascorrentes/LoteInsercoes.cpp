#include "core/contascorrentes/LoteInsercoes.h"

namespace zovran::contascorrentes {

namespace {

QString textoDoBloco(const QString& tabela, const QStringList& colunas, int linhas) {
    QString parametros, corpo;
    const QString insercao = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") +
                             colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (");
    for (int l = 0; l < linhas; ++l) {
        corpo += insercao;
        for (qsizetype c = 0; c < colunas.size(); ++c) {
            const QString nome = QStringLiteral("P%1_%2").arg(l).arg(c);
            if (!parametros.isEmpty()) parametros += QStringLiteral(", ");
            parametros += nome + QStringLiteral(" TYPE OF COLUMN ") + tabela + u'.' + colunas[c] +
                          QStringLiteral(" = ?");
            corpo += (c ? QStringLiteral(", :") : QStringLiteral(":")) + nome;
        }
        corpo += QStringLiteral(");\n");
    }
    return QStringLiteral("EXECUTE BLOCK (") + parametros + QStringLiteral(")\nAS\nBEGIN\n") + corpo +
           QStringLiteral("END");
}

}  // namespace

LoteInsercoes::LoteInsercoes(db::Transaction& tx, const QString& tabela, const QStringList& colunas, int linhas)
    : linhas_(linhas), colunas_(size_t(colunas.size())), bloco_(tx, textoDoBloco(tabela, colunas, linhas)) {
    todos_.resize(size_t(linhas) * colunas_);
}

void LoteInsercoes::executa(const std::vector<const db::Params*>& valores) {
    size_t k = 0;
    for (const db::Params* linha : valores)
        for (const db::Value& v : *linha) todos_[k++] = v;
    bloco_.execute(todos_);
}

}  // namespace zovran::contascorrentes
