/*
 * Prints reports, publishes their PDFs to the transparency table, and builds the header texts and
 * SQL pieces that report windows need. SALVA_WEB_TCE and SALVA_WEB follow one path:
 * PODE_PUBLICAR_WEB checks the rights, the user is asked, a Publicacao is filled from the client
 * record, and PUBLICA_TRANSPARENCIA stores the bytes, printing through IMPRIME_ARQUIVO first when
 * no file was given. FILTRO_CONTA_CORRENTE takes its column list from colunasContaCorrente and
 * returns SQL text with its parameters for the caller to run. No state is kept between calls; the
 * client's settings are read from CADCLI each time they are needed.
 */
#include "core/reports/UAuxiliar.h"

#include "platform/cipher/StringCipher.h"
#include "platform/messages/MessageSink.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zovran::reports {

void IMPRIME_RELATORIO(const report::Report& r) {
    report::preview(r);  // no e-mail from the preview
}

bool IMPRIME_ARQUIVO(const report::Report& r, const QString& device, const QString& fileName, QString* error) {
    // Trimming and upper-casing first lets " pdf" select the PDF writer. Both spreadsheet names
    // reach the same writer, and the caller's file name is used as it stands.
    const QString d = device.trimmed().toUpper();
    if (d == QLatin1String("PDF")) return report::writePdf(r, fileName, error);
    if (d == QLatin1String("XLS") || d == QLatin1String("XLSX")) return report::writeXlsx(r, fileName, error);
    // The message quotes the device as the caller passed it, before normalising; error may be
    // null, in which case only the false result reports the problem.
    if (error) *error = QStringLiteral("Tipo de arquivo de relatório desconhecido: %1").arg(device);
    return false;
}

QString COMPLETA_CONTA(const QString& conta, int digits) {
    // With 9 digits, "1111" gets 9 - 4 = 5 zeros and becomes "111100000". The size test comes
    // first so that the fill length cannot be negative.
    return conta.size() >= digits ? conta : conta + QString(digits - conta.size(), u'0');
}

QString estadoCliente(db::Connection& cn) {
    return db::scalar(cn, QStringLiteral("SELECT EST FROM CADCLI")).toString().trimmed();
}

// The state code is both pasted into the function name and turned into the compared text, so the
// two cannot drift apart. Each generated predicate calls estadoCliente and so queries the database
// on each call; a caller testing several states can read the code once instead.
#define ZOVRAN_ESTADO(UF) \
    bool ESTADO_##UF(db::Connection& cn) { return estadoCliente(cn) == QLatin1String(#UF); }
ZOVRAN_ESTADO(RR)
ZOVRAN_ESTADO(TO)
ZOVRAN_ESTADO(PA)
ZOVRAN_ESTADO(MT)
ZOVRAN_ESTADO(AM)
ZOVRAN_ESTADO(PE)
ZOVRAN_ESTADO(PI)
ZOVRAN_ESTADO(PB)
ZOVRAN_ESTADO(SP)
ZOVRAN_ESTADO(BA)
#undef ZOVRAN_ESTADO

bool PODE_PUBLICAR_WEB(db::Connection& cn, const UsuarioPublicacao& usuario, const QString& rightsKey) {
    // Design mode returns before any database access, so neither the client's setting nor the
    // user's rights are looked at.
    if (usuario.modoDesign) return true;
    try {
        if (usuario.codigo.isEmpty()) return false;
        const QString transp = db::scalar(cn, QStringLiteral("SELECT TRANSP_WEB FROM CADCLI")).toString().trimmed();
        const cipher::StringCipher c(rightsKey);
        // The lookup compares enciphered values: the plain code is enciphered with the same key
        // and matched against the stored hex. This works only while the cipher gives the same
        // output for the same input and rightsKey is the one the rows were written with.
        const auto rows = db::query(cn, QStringLiteral("SELECT PERMISSAO FROM SENHA WHERE CODIGO = ?"),
                                    {c.textToCriptoHex(usuario.codigo)});
        if (rows.empty()) return false;
        const QString rights = c.criptoHexToText(rows.front()["PERMISSAO"].toString());
        // Flags are counted from zero, so index 19 is the 20th. The size test must stay before
        // at(19), because a shorter rights string has no such position.
        return transp == QLatin1String("S") && rights.size() >= 20 && rights.at(19) == u'S';
    } catch (...) {
        return false;
    }
}

bool PUBLICA_TRANSPARENCIA(db::Connection& cn, const Publicacao& p) {
    // Shows the reason and yields false, so that each failure exit below is a single return. Used
    // inside the transaction block, it leaves before commit is reached.
    auto falha = [](const QString& why) {
        msg::warning(QStringLiteral("O seguinte erro ocorreu:") + why);
        return false;
    };
    // A report printed here goes to a private temporary folder, removed afterwards.
    std::optional<QTemporaryDir> temp;
    QString pdf = p.arquivoPdf;
    if (pdf.isEmpty()) {
        if (!p.relatorio) return falha(QStringLiteral("nenhum relatório ou arquivo PDF foi informado."));
        // The folder is created only when a report has to be printed. Its holder is declared at
        // function level because destroying it deletes the folder, and the PDF must still exist
        // when it is read further down.
        temp.emplace();
        if (!temp->isValid()) return falha(QStringLiteral("não foi possível criar a pasta temporária do PDF."));
        pdf = temp->filePath(p.codigoRel + QStringLiteral(".PDF"));
        QString error;
        if (!IMPRIME_ARQUIVO(*p.relatorio, QStringLiteral("PDF"), pdf, &error)) return falha(error);
    }
    QFile f(pdf);
    // The isFile test turns away a directory or a missing path before opening. It covers a file
    // named by the caller as well as the one just printed.
    if (!QFileInfo(pdf).isFile() || !f.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("o arquivo PDF %1 não foi encontrado; nada foi publicado.").arg(pdf));
    // The whole PDF is held in memory and the file closed before the transaction starts, so
    // printing and reading do not keep a transaction open.
    const QByteArray bytes = f.readAll();
    f.close();

    try {
        db::Transaction tx(cn);
        const db::Value entidade = p.entidade ? db::Value(*p.entidade) : db::Value(nullptr);
        // IS NOT DISTINCT FROM lets a null entity match a row whose ENTIDADE is null, which "="
        // would never do. A row without a period also matches: publishing period "03" over it
        // updates that row and gives it "03", instead of adding a second one.
        const auto rows = db::query(
            tx,
            QStringLiteral("SELECT CODIGO FROM TAB_TRANSP_WEB WHERE EXERCICIO = ? AND ENTIDADE IS NOT DISTINCT FROM ?"
                           " AND GRUPO = ? AND SUBGRUPO = ? AND CODIGOREL = ?"
                           " AND (PERIODO = ? OR PERIODO IS NULL OR PERIODO = '')"),
            {p.exercicio, entidade, p.grupo, p.subgrupo, p.codigoRel, p.periodo});
        // ITEM, PERIODO and ENTIDADE are written only when given: COALESCE keeps the stored value.
        const db::Value item = p.item ? db::Value(*p.item) : db::Value(nullptr);
        // An empty period is turned into null because COALESCE skips only nulls; an empty string
        // would overwrite the stored period. In the INSERT the same null is simply stored.
        const db::Value periodo = p.periodo.isEmpty() ? db::Value(nullptr) : db::Value(p.periodo);
        std::int64_t changed = 0;
        if (!rows.empty()) {
            changed = db::exec(
                tx,
                QStringLiteral("UPDATE TAB_TRANSP_WEB SET EXERCICIO = ?, GRUPO = ?, SUBGRUPO = ?, RELATORIO = ?,"
                               " CODIGOREL = ?, ITEM = COALESCE(?, ITEM), PERIODO = COALESCE(?, PERIODO),"
                               " ENTIDADE = COALESCE(?, ENTIDADE), PDF = ? WHERE CODIGO = ?"),
                {p.exercicio, p.grupo, p.subgrupo, p.titulo, p.codigoRel, item, periodo, entidade, bytes,
                 rows.front()["CODIGO"].toInt()});
        } else {
            changed = db::exec(
                tx,
                QStringLiteral("INSERT INTO TAB_TRANSP_WEB (CODIGO, EXERCICIO, GRUPO, SUBGRUPO, RELATORIO,"
                               " CODIGOREL, ITEM, PERIODO, ENTIDADE, PDF) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {p.exercicio, p.grupo, p.subgrupo, p.titulo, p.codigoRel, item, periodo, entidade, bytes});
        }
        // Exactly one row must have been written. Any other count leaves the block without commit,
        // and the caller gets false.
        if (changed != 1) return falha(QStringLiteral("a tabela TAB_TRANSP_WEB não foi atualizada."));
        tx.commit();
    } catch (const std::exception& e) {
        return falha(QString::fromUtf8(e.what()));
    }
    return true;
}

bool SALVA_WEB_TCE(db::Connection& cn, const UsuarioPublicacao& u, const QString& rightsKey, const QString& rreoRgf,
                   const QString& sigla, const QString& titulo, const QString& periodo, const QString& arquivo) {
    // Rights are checked before the question, so a user who may not publish is never asked.
    // Refused rights, a declined question and a missing client record all return false silently;
    // only PUBLICA_TRANSPARENCIA shows a message.
    if (!PODE_PUBLICAR_WEB(cn, u, rightsKey)) return false;
    if (!msg::sink().ask(
            QStringLiteral("PUBLICAR WEB ?"),
            QStringLiteral("Deseja publicar ou republicar esse relatório no Portal da Transparência também "
                           "no menu Prestação de Contas?"),
            false))
        return false;
    const auto rows = db::query(cn, QStringLiteral("SELECT MEXER, EMPRESA FROM CADCLI"));
    if (rows.empty()) return false;
    Publicacao p;
    p.exercicio = rows.front()["MEXER"].toInt();
    p.entidade = rows.front()["EMPRESA"].toInt();
    p.grupo = QStringLiteral("PRESTACAO");
    p.subgrupo = rreoRgf;
    p.codigoRel = sigla;
    p.titulo = titulo;
    p.periodo = periodo;
    // The PDF already exists here, so relatorio stays null and nothing is printed. item is not set
    // either, which keeps the stored ITEM when a row is replaced.
    p.arquivoPdf = arquivo;
    return PUBLICA_TRANSPARENCIA(cn, p);
}

bool SALVA_WEB(db::Connection& cn, const UsuarioPublicacao& u, const QString& rightsKey, std::optional<int> entidade,
               const QString& sigla, const QString& subgrupo, const QString& titulo, const QString& periodo,
               const report::Report& relatorio) {
    if (!PODE_PUBLICAR_WEB(cn, u, rightsKey)) return false;
    if (!msg::sink().ask(QStringLiteral("PUBLICAR WEB ?"),
                         QStringLiteral("Deseja publicar ou republicar esse relatório no Portal da Transparência?"),
                         false))
        return false;
    const auto rows = db::query(cn, QStringLiteral("SELECT MEXER, EMPRESA FROM CADCLI"));
    if (rows.empty()) return false;
    Publicacao p;
    p.exercicio = rows.front()["MEXER"].toInt();
    // The caller's entity wins; without one, the client record's own entity is used.
    p.entidade = entidade ? *entidade : rows.front()["EMPRESA"].toInt();
    p.grupo = QStringLiteral("PRESTACAO");
    p.subgrupo = subgrupo;
    p.codigoRel = sigla;
    p.titulo = titulo;
    p.periodo = periodo;
    // arquivoPdf is left empty, which makes PUBLICA_TRANSPARENCIA print this report. Only the
    // address is kept, which is enough because the publication finishes before this function
    // returns.
    p.relatorio = &relatorio;
    return PUBLICA_TRANSPARENCIA(cn, p);
}

QString DADOS_CABECALHO(db::Connection& cn, const QString& oQue, int codigo, int tipo, const QString& atual) {
    const auto cli = db::query(cn, QStringLiteral("SELECT CLNT1, ENDERE, CGC FROM CADCLI"));
    QString nome, endereco, cnpj, enti;
    if (!cli.empty()) {
        nome = cli.front()["CLNT1"].toTrimmed();
        endereco = cli.front()["ENDERE"].toTrimmed();
        cnpj = cli.front()["CGC"].toTrimmed();
    }
    // The client's own data, read above, is the starting point and tipo decides what replaces it.
    // An entity marked "T" substitutes its name, address and CNPJ and leaves ENTI empty; one
    // marked "F" keeps the client's data and only fills ENTI, as in "ENTIDADE: " plus its name in
    // capitals. An entity that is not found changes nothing, while a group that is not found still
    // gives the bare "GRUPO: " label.
    if (tipo == 0) {
        enti = QStringLiteral("CONSOLIDADO");
    } else if (tipo == 1) {
        const auto e = db::query(
            cn, QStringLiteral("SELECT NOME, ENDERECO, CGC, MNOME FROM TABEMPRESA WHERE EMPRESA = ?"), {codigo});
        if (!e.empty()) {
            const QString mnome = e.front()["MNOME"].toTrimmed();
            if (mnome == QLatin1String("T")) {
                nome = e.front()["NOME"].toTrimmed();
                endereco = e.front()["ENDERECO"].toTrimmed();
                cnpj = e.front()["CGC"].toTrimmed();
            }
            if (mnome == QLatin1String("F"))
                enti = QStringLiteral("ENTIDADE: ") + e.front()["NOME"].toTrimmed().toUpper();
        }
    } else if (tipo == 2) {
        const auto g = db::query(cn, QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = ?"), {codigo});
        enti = QStringLiteral("GRUPO: ") + (g.empty() ? QString() : g.front()["DESCRICAO"].toTrimmed().toUpper());
    }
    if (oQue == QLatin1String("NOME")) return nome;
    if (oQue == QLatin1String("ENDERECO")) return endereco;
    if (oQue == QLatin1String("CNPJ")) return cnpj;
    if (oQue == QLatin1String("ENTI")) return enti;
    // An unknown oQue hands back the text the caller already had.
    return atual;
}

FiltroGrupo FILTRO_GRUPO_EMPRESA(db::Connection& cn, const QString& coluna, int grupo) {
    FiltroGrupo f;
    const auto rows = db::query(cn,
                                QStringLiteral("SELECT R.EMPRESA, G.DESCRICAO FROM TABEMPREL R INNER JOIN TABEMPGRUPO G"
                                               " ON G.GRUPO = R.GRUPO WHERE R.GRUPO = ? ORDER BY R.EMPRESA"),
                                {grupo});
    // With no rows filtro stays empty rather than "()", so a caller must test it before joining it
    // to a condition with AND.
    if (rows.empty()) return f;
    f.descricao = rows.front()["DESCRICAO"].toTrimmed();
    QStringList parts;
    for (const auto& r : rows) {
        parts << coluna + u'=' + QString::number(r["EMPRESA"].toInt());
        f.empresas << r["EMPRESA"].toInt();
    }
    // For column "UG" and entities 1 and 3 this gives "(UG=1 OR UG=3)". The parentheses keep the
    // OR terms together when the caller adds further AND conditions.
    f.filtro = u'(' + parts.join(QStringLiteral(" OR ")) + u')';
    return f;
}

QString colunasContaCorrente(const QString& tipo) {
    // BALCO carries its table name because the tables joined in FILTRO_CONTA_CORRENTE also have a
    // BALCO column. The same list goes into both SELECT and GROUP BY, so it may hold only plain
    // column names, without aliases or aggregates.
    const QString base = QStringLiteral("UG,CONDIA_TCE.BALCO");
    // Shared stems: a column added to k7 also reaches the lists of kinds 8, 9, 26 and 27, just as
    // docs feeds 19 to 21 and k33 feeds 34.
    const QString k7 =
        base + QStringLiteral(",CDCATEC,UO,UE,CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO");
    const QString k8 = k7 + QStringLiteral(",DATA_XML");
    const QString k33 = base + QStringLiteral(",FONGRUPO,VINGRUPO,VINCODIGO,ORGAOCONCESSOR,ORGAORECEBEDOR,MES");
    const QString docs = base + QStringLiteral(",UO,UE,DATA_XML,ANO_DOC,NDOC");
    // Four characters hold the longest tag, such as "(35)"; for a one-digit tag followed by a
    // blank the trim leaves "(1)".
    const QString k = tipo.left(4).trimmed();
    // Kinds with the same columns share one number, so "(16)" maps to 10 and gets the docs list. A
    // tag not in the map, such as "(13)", gives 0 and ends in the empty default.
    static const QHash<QString, int> ids = {
        {"(1)", 1},   {"(2)", 2},   {"(3)", 3},   {"(4)", 4},   {"(5)", 5},   {"(6)", 6},   {"(7)", 7},
        {"(8)", 8},   {"(9)", 9},   {"(10)", 10}, {"(11)", 10}, {"(14)", 10}, {"(15)", 10}, {"(16)", 10},
        {"(17)", 10}, {"(29)", 10}, {"(12)", 12}, {"(18)", 18}, {"(19)", 19}, {"(20)", 20}, {"(21)", 20},
        {"(22)", 22}, {"(23)", 22}, {"(24)", 22}, {"(25)", 25}, {"(26)", 26}, {"(27)", 7},  {"(28)", 28},
        {"(30)", 30}, {"(31)", 31}, {"(32)", 32}, {"(33)", 33}, {"(34)", 34}, {"(35)", 35},
    };
    switch (ids.value(k, 0)) {
        case 1:
            return base + QStringLiteral(",FONGRUPO,VINGRUPO,VINCODIGO");
        case 2:
            return base + QStringLiteral(",BANCO,AGENCIA,DVAGENCIA,CONTA_XML,DVCONTA_XML");
        case 3:
            return base + QStringLiteral(",FORN_TIPO,FORN_IDENT");
        case 4:
            return base + QStringLiteral(",CODRE");
        case 5:
            return base + QStringLiteral(",CODRE,FONGRUPO,VINGRUPO,VINCODIGO");
        case 6:
            return base + QStringLiteral(",CODRE,FONGRUPO,VINGRUPO,VINCODIGO,MES");
        case 7:
            return k7;
        case 8:
            return k8;
        case 9:
            return k8 + QStringLiteral(",ANO_DOC,NDOC,TPEM_NDOC,LICIT,NUMLIC,REGIMEDESPESA,FORN_TIPO,FORN_IDENT");
        case 10:
            return docs;
        case 12:
            return base + QStringLiteral(",FONGRUPO,VINGRUPO,VINCODIGO,GRUPO_DES,MES");
        case 18:
            return base + QStringLiteral(",CODRE,FONGRUPO,VINGRUPO,DATA_XML");
        case 19:
            return docs + QStringLiteral(",FORN_TIPO,FORN_IDENT,AD_PERIODO");
        case 20:
            return docs + QStringLiteral(",FORN_TIPO,FORN_IDENT");
        case 22:
            return base + QStringLiteral(",ANO_CONV,NUMCONV,DATA_XML,FORN_TIPO,FORN_IDENT");
        case 25:
            return base + QStringLiteral(",ANO_CONTRATO,NUMCONTRATO,FORN_TIPO,FORN_IDENT");
        case 26:
            return k7 + QStringLiteral(",PROCESSO,DATA_XML");
        case 28:
            return base + QStringLiteral(",CDCATEC,UO,UE,NDOC,ANO_DOC");
        case 30:
            return base + QStringLiteral(",ORGAORECEBEDOR");
        case 31:
            return base + QStringLiteral(",CDFUNCAO,CDSUBFUNCAO,CDPROGRAMA,CDPROJATIV,FONGRUPO,VINGRUPO,VINCODIGO");
        case 32:
            return base + QStringLiteral(",ORGAOCONCESSOR");
        case 33:
            return k33;
        case 34:
            return k33 + QStringLiteral(",ANO_DOC,CODCONTRIBUICAO");
        case 35:
            return base + QStringLiteral(
                              ",FONGRUPO,VINGRUPO,VINCODIGO,ANO_CONTRATO,NUMCONTRATO,FORN_TIPO,FORN_IDENT,DATA_XML");
        default:
            return {};
    }
}

ConsultaConta FILTRO_CONTA_CORRENTE(db::Connection& cn, const FiltroContaCorrente& f) {
    ConsultaConta q;
    // The unit filter, with its values bound.
    QString unidade;
    db::Params unidadeParams;
    // For unit 5 with sharing entities 5 and 7 the text becomes " AND ( CONDIA_TCE.UG=? OR
    // CONDIA_TCE.UG IN (?,?))" with values 5, 5, 7. The sharing entities are ignored when no unit
    // is given.
    if (f.unidade) {
        unidade = QStringLiteral(" AND ( CONDIA_TCE.UG=?");
        unidadeParams.push_back(*f.unidade);
        if (!f.unidadesMesmoCodigo.isEmpty()) {
            QStringList marks;
            for (int u : f.unidadesMesmoCodigo) {
                marks << QStringLiteral("?");
                unidadeParams.emplace_back(u);
            }
            unidade += QStringLiteral(" OR CONDIA_TCE.UG IN (") + marks.join(u',') + u')';
        }
        unidade += u')';
    }
    const auto cli = db::query(cn, QStringLiteral("SELECT EST, MEXER FROM CADCLI"));
    if (cli.empty() || cli.front()["EST"].toTrimmed() != QLatin1String("SP") || cli.front()["MEXER"].toInt() < 2010)
        return q;

    const QString likeKind = QStringLiteral("%") + f.tipo + QStringLiteral("%");
    QString zeroJoin;
    db::Params joinParams;
    if (f.saldoZero) {
        // The zero-balance accounts of the kind as a derived table joined once (a literal IN list
        // would pass the engine's limit of 1 500 values, and an IN subquery runs once per row).
        zeroJoin = QStringLiteral(
            "INNER JOIN (SELECT Z.BALCO FROM CONDIA_TCE Z INNER JOIN CONPLA_TCE ZP ON ZP.BALCO = Z.BALCO"
            " WHERE ZP.GRUPO IN ('P','F','C','O') AND ZP.ESPECIFIC LIKE ? AND Z.IE <= 33");
        joinParams.push_back(likeKind);
        // The derived table reads CONDIA_TCE under the alias Z, so the unit filter is rewritten to
        // it. The placeholders are unchanged, hence the unit values are bound a second time, right
        // after the kind.
        QString subUnit = unidade;
        subUnit.replace(QStringLiteral("CONDIA_TCE.UG"), QStringLiteral("Z.UG"));
        zeroJoin += subUnit;
        joinParams.insert(joinParams.end(), unidadeParams.begin(), unidadeParams.end());
        // The zero test is on the account's total, not on its details: an account with details of
        // +100 and -100 passes, and the outer query still lists both rows.
        zeroJoin += QStringLiteral(
            " GROUP BY Z.BALCO HAVING SUM(Z.DEBIT) - SUM(Z.CREDI) = 0) ZB ON ZB.BALCO = CONPLA_TCE.BALCO ");
    }
    QStringList conds;
    // Placeholders are positional, so values must be added in the order their "?" appear in the
    // text: the join, the extra condition, the kind, the account and last the unit filter. Moving
    // a condition means moving its values too.
    db::Params condParams = joinParams;
    if (!f.condicaoExtra.isEmpty()) {
        conds << f.condicaoExtra;
        condParams.insert(condParams.end(), f.condicaoExtraParams.begin(), f.condicaoExtraParams.end());
    }
    conds << QStringLiteral("CONPLA_TCE.ESPECIFIC LIKE ?");
    condParams.push_back(likeKind);
    if (!f.conta.isEmpty()) {
        conds << QStringLiteral("CONDIA_TCE.BALCO=?");
        condParams.push_back(f.conta);
    }
    const QString cols = colunasContaCorrente(f.tipo);
    q.sql = QStringLiteral("SELECT ") + cols +
            QStringLiteral(
                ",CAST(SUM(CONDIA_TCE.DEBIT) AS NUMERIC(14,2)) DEBIT,CAST(SUM(CONDIA_TCE.CREDI) AS NUMERIC(14,2))"
                " CREDI,CAST(SUM(CONDIA_TCE.DEBIT-CONDIA_TCE.CREDI) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE "
                "INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO=CONDIA_TCE.BALCO ") +
            zeroJoin + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) + unidade +
            QStringLiteral(" GROUP BY ") + cols;
    // The test works on the two-decimal value, so a group whose difference rounds to 0.00 is left
    // out.
    if (f.somenteNaoZero)
        q.sql += QStringLiteral(" HAVING CAST(SUM(CONDIA_TCE.DEBIT)-SUM(CONDIA_TCE.CREDI) AS NUMERIC(14,2)) <>0 ");
    q.params = condParams;
    q.params.insert(q.params.end(), unidadeParams.begin(), unidadeParams.end());
    return q;
}

}  // namespace zovran::reports
