// The run frame of the cadastros contábeis file: period, file name, header, the order of the
// sections, the save and the failure handler; the shared formatting routines.
#include "core/cadastros/Cadastros.h"

#include "core/cadastros/Secoes.h"
#include "core/comum/Procedimentos.h"
#include "core/comum/TextoDaFalha.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

#include <QFile>

namespace zovran::cadastros {

namespace {

// Guards FORMATA: a text with no digit at all is answered there with "0/0000" before any
// splitting.
bool temDigito(const QString& s) {
    for (QChar c : s)
        if (c.isDigit()) return true;
    return false;
}

}  // namespace

// Splits the trimmed text from both ends: the leading run of digits is the number, and the last
// two characters supply the year. In "45/99" k stops at 2, so numero is "45" and fim is "99".
QString FORMATA(const QString& texto, const QString& exercicio) {
    const QString t = texto.trimmed();
    if (!temDigito(t)) return QStringLiteral("0/0000");
    int k = 0;
    while (k < t.size() && t.at(k).isDigit()) ++k;
    const QString numero = t.left(k);
    // A text of one character is its own ending, so right(2) is asked only of texts that have two
    // characters. Filtering the digits afterwards turns the "/5" of "12/5" into "5".
    const QString fim = t.size() >= 2 ? t.right(2) : t;
    const QString digitosFim = comum::SOMENTE_DIGITOS(fim);
    if (!digitosFim.isEmpty()) {
        // The year as four digits: a one-digit year is padded ("12/5" is 2005, not 205).
        const int ano = digitosFim.toInt();
        // At most two digits arrive here, so ano lies between 0 and 99. Values 31 to 99 go to the
        // 1900s and 0 to 30 to the 2000s: 31 gives 1931, 30 gives 2030.
        return numero + (ano > 30 ? QStringLiteral("/19") : QStringLiteral("/20")) +
               QStringLiteral("%1").arg(ano, 2, 10, QLatin1Char('0'));
    }
    // Reached when neither of the last two characters is a digit: "12/ab" with exercise "2014"
    // becomes "12/2014". Without leading digits there is no number to keep, and the zero form is
    // returned.
    if (!numero.isEmpty()) return numero + u'/' + exercicio;
    return QStringLiteral("0/0000");
}

// Changes cep in place, and only on success, so a caller that ignores the result keeps its
// original text. "12.345-678" reduces to eight digits and comes back as "12345-678".
bool FORMATA_CEP(QString& cep) {
    const QString d = comum::SOMENTE_DIGITOS(cep);
    if (d.size() != 8) return false;
    cep = d.left(5) + u'-' + d.right(3);
    return true;
}

// Works from the digits alone, so a text that is already punctuated gives itself back;
// CORRIGE_DOCUMENTOS_FORNECEDORES relies on this to tell changed suppliers from unchanged ones.
// "12345678901" becomes "123.456.789-01", while 12 or 13 digits fit neither form and give an empty
// text.
QString FORMATA_DOCUMENTO(const QString& documento) {
    const QString d = comum::SOMENTE_DIGITOS(documento);
    if (d.size() == 11) return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
    if (d.size() >= 14)
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    return {};
}

// Reads and updates inside one transaction, rebinding a single prepared statement for each changed
// supplier.
int CORRIGE_DOCUMENTOS_FORNECEDORES(db::Connection& cn) {
    db::Transaction tx(cn);
    int n = 0;
    db::Statement atualiza(tx, "UPDATE DESFOR SET INSMF = ? WHERE CODIF = ?");
    for (const db::Row& r : db::query(tx, "SELECT CODIF, INSMF FROM DESFOR")) {
        const QString atual = r["INSMF"].toString();
        const QString novo = FORMATA_DOCUMENTO(atual);
        // An empty result means the digits fit no document form; the stored text then stays as it
        // is instead of being blanked. Equal texts are skipped too, so a second run over corrected
        // data updates nothing and returns 0.
        if (novo.isEmpty() || novo == atual) continue;
        atualiza.execute({novo, r["CODIF"].toInt()});
        ++n;
    }
    tx.commit();
    return n;
}

// Compares in upper case because the fragments are in upper case. "Tomada" contains "TOMAD" and
// gives 3; a blank text gives 9, the same code as "OUTRO", whereas an unrecognised text gives 0.
int codigoModalidade(const QString& modali) {
    const QString t = modali.toUpper();
    if (t.trimmed().isEmpty()) return 9;
    static const std::pair<const char*, int> tabela[] = {
        {"DISPENSA ART.", 5}, {"DISPENSA", 5}, {"INEX", 6},   {"OUTRO", 9}, {"CONCUR", 1},
        {"CONV", 2},          {"TOMAD", 3},    {"CONCOR", 4}, {"PREG", 7},  {"BEC", 8},
    };
    // Table order decides when a text holds several fragments: "Dispensa / outros" gives 5,
    // because "DISPENSA" stands before "OUTRO". A new fragment must be placed with this in mind.
    for (const auto& [fragmento, codigo] : tabela)
        if (t.contains(QLatin1String(fragmento))) return codigo;
    return 0;
}

// With anoLayout "2014" and month 3 the name runs: combotipo, "_2014_03_", the month's text, then
// the fixed ending. A re-send puts "_Reenvio_" before the year, so it never overwrites the normal
// file of the same month.
QString nomeArquivoCadastros(const QString& combotipo, const QString& anoLayout, int mes, bool reenvio) {
    return combotipo + (reenvio ? QStringLiteral("_Reenvio_") : QStringLiteral("_")) + anoLayout + u'_' +
           QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + u'_' + monthly::textoMes(mes) +
           QStringLiteral("_Cadastros-Contabeis_A.XML");
}

// Asks each table for one row at most and stops at the first hit.
bool temReenvio(db::Connection& cn, int mes) {
    static const char* tabelas[] = {
        "DESFOR", "DESCON", "VINCODIGO", "CONTRATOS", "CADCONV", "CONTRATOSADITAMENTO", "CADCONVADITAMENTO", "DESPES"};
    // The month is compared as unpadded text, "3" and not "03", the form mesReenvio produces when
    // rows are marked. Both places must keep the same form.
    const QString m = QString::number(mes);
    for (const char* t : tabelas)
        if (!db::query(cn, QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE REENVIO = ?").arg(QLatin1String(t)), {m})
                 .empty())
            return true;
    return false;
}

// Prepares the period, removes older files, fills the document section by section and saves it
// once at the end. A refusal, a stop between sections or a reported failure ends in an empty path,
// which gera reads as no file to add.
QString cadastros(monthly::MonthlyRun& run, bool reenvio) {
    db::Connection& cn = run.conexao();
    const QString mexer = db::scalar(cn, "SELECT FIRST 1 MEXER FROM CADCLI").toString();
    const QString anoLayout = run.anoLayout();
    const QString esquema = QStringLiteral("ZOVRAN_CADASTROSCONTABEIS_") + anoLayout + QStringLiteral("_A");

    if (run.textoMesEscolhido().isEmpty()) {
        msg::warning(QStringLiteral("Informe o mês de referência!"));
        return {};
    }

    Contexto c(run, cn);
    c.reenvio = reenvio;
    c.m = run.mes;
    c.MM = run.MM();
    c.mexer = mexer;
    const int ano = mexer.toInt();
    // Months from 13 up are no calendar months, so the period collapses to 31 December of the
    // exercise. Building a QDate with such a month would give an invalid date.
    if (c.m >= 13) {
        c.inicio = c.fim = QDate(ano, 12, 31);
    } else {
        c.inicio = QDate(ano, c.m, 1);
        c.fim = QDate(ano, c.m, comum::ULTIMO_DIA_MES(quint16(c.m), quint16(ano)));
    }

    // Files of the earlier naming schemes of the month go; the current name is overwritten.
    const QString tipoTexto = run.COMBOTIPO();
    const QString mesTexto = run.textoMesEscolhido();
    // QFile::remove just returns false when the file does not exist, so a month without older
    // files needs no check.
    QFile::remove(
        run.estado().PASTA_XML + tipoTexto +
        (reenvio ? QStringLiteral("_CadastrosContabeis_A_Reenvio_") : QStringLiteral("_CadastrosContabeis_A_")) +
        anoLayout + u'_' + mesTexto + QStringLiteral(".XML"));
    // This older name differs from the current one in lacking the two-digit month number before
    // the month's text.
    QFile::remove(run.estado().PASTA_XML + tipoTexto + (reenvio ? QStringLiteral("_Reenvio_") : QStringLiteral("_")) +
                  anoLayout + u'_' + mesTexto + QStringLiteral("_Cadastros-Contabeis_A.XML"));

    const QString nomeArquivo = nomeArquivoCadastros(tipoTexto, anoLayout, c.m, reenvio);
    run.setArquivoAtual(nomeArquivo);
    run.processaEventos();
    run.setProgressoSecao(0, 1);

    try {
        run.Insere(QStringLiteral("Descritor"));
        // c.raiz points into documento, so the sections, the save and gravaPreparacao must all run
        // inside this block, while documento is alive.
        layouts::Document documento;
        c.raiz = layouts::ZOVRAN_CADASTROSCONTABEIS_2014_A::newDocument(documento, esquema);
        run.setEstado(monthly::Gerado);
        const auto descritor = c.raiz.Descritor();
        monthly::preencheDescritor(descritor, run, mexer.toInt(), QStringLiteral("CADASTROS-CONTABEIS"));
        run.setProgressoSecao(1);

        // Done before the supplier section, so that it finds the punctuated documents. The
        // correction commits its own transaction and therefore stays in the database even if the
        // run stops later.
        if (c.m == 1 && !run.estado().USA_CARREGA_XML) CORRIGE_DOCUMENTOS_FORNECEDORES(cn);

        // CONTINUA is asked before each section; on false the function leaves before the save, so
        // a partly filled document never reaches the disk.
        if (!run.CONTINUA()) return {};
        secaoCodigoAplicacao(c);
        if (!run.CONTINUA()) return {};
        secaoDomicilioBancario(c);
        if (!run.CONTINUA()) return {};
        // Must come before secaoCredorFornecedor, which follows without another CONTINUA check
        // between the two.
        limpaFornecedoresSemNome(c);
        secaoCredorFornecedor(c);
        if (!run.CONTINUA()) return {};
        secaoHistoricoEmpenho(c);
        if (!run.CONTINUA()) return {};
        secaoConvenioInicial(c);
        if (!run.CONTINUA()) return {};
        secaoContratoInicial(c);
        if (!run.CONTINUA()) return {};
        secaoTermosAditivosConvenio(c);
        if (!run.CONTINUA()) return {};
        secaoTermosAditivosContrato(c);

        const QString caminho = run.estado().PASTA_XML + nomeArquivo;
        monthly::gravaComAvisoColetor([&] { layouts::gravaDocumento(documento, caminho, QString()); });
        // Comes after the save, so staging rows are replaced only once the file has been written
        // without an exception.
        gravaPreparacao(c);
        return caminho;
    } catch (const std::exception& e) {
        // An interrupted statement is the cancel: the driver ends the run, no error line.
        if (run.canceladoSemPergunta()) throw;
        // Replaces the Gerado state set at the start of the block. The failure is reported in the
        // run and to the user, then ends here, so gera carries on.
        run.setEstado(monthly::DadosIncorretos);
        const QString m = comum::textoDaFalha(e);
        run.erro(QStringLiteral("ERRO: ") + m);
        msg::warning(m);
        return {};
    }
}

// An empty normal path does not end the method: the re-send question depends only on marked rows.
// temReenvio is evaluated first, so the user is not asked when nothing is marked for the month.
QStringList PacoteCadastros::gera(monthly::MonthlyRun& run) {
    QStringList arquivos;
    const QString normal = cadastros(run, false);
    if (!normal.isEmpty()) arquivos << normal;
    if (temReenvio(run.conexao(), run.mes) &&
        msg::sink().ask(
            QStringLiteral("Atenção"),
            QStringLiteral("Deseja Gerar o Arquivo de Reenvio dos Cadastros Contábeis referente ao Mês de ") +
                run.textoMesEscolhido() + u'?',
            false)) {
        const QString reenvio = cadastros(run, true);
        if (!reenvio.isEmpty()) arquivos << reenvio;
    }
    return arquivos;
}

}  // namespace zovran::cadastros
