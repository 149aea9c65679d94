#include "core/reports/Balancos.h"

#include "core/data/BaseDados.h"
#include "core/reports/ZOVRAN_BALANCOS_2009_A.h"
#include "core/shell/Inicio.h"
#include "core/xml/GravaXml.h"
#include "platform/db/Statement.h"
#include "platform/text/Format.h"

namespace zovran::reports {

namespace bal = layouts::ZOVRAN_BALANCOS_2009_A;

namespace {

msg::MessageSink& caixas(const AmbienteBalancos& a) { return a.sink ? *a.sink : msg::sink(); }

void insere(AmbienteBalancos& a, const QString& descricao, int registros = 1) {
    if (a.progresso) a.progresso(0, registros);
    if (a.Insere) a.Insere(descricao);
}
void marca(AmbienteBalancos& a, int estado) {
    if (a.estadoLinha) a.estadoLinha(estado);
}

// The exercise year of the client record.
int anoExercicio(db::Connection& cn) {
    const db::Value v = db::scalar(cn, QStringLiteral("SELECT MEXER FROM CADCLI"));
    return v.isNull() ? 0 : v.toInt();
}

// A closing entry (type above 30) dated on the last day of the exercise.
bool diarioFinalizado(db::Connection& cn, const QDate& fim) {
    return !db::scalar(cn, QStringLiteral("SELECT FIRST 1 1 FROM CONDIA_TCE WHERE IE > 30 AND DATAE = ?"), {fim})
                .isNull();
}

qint32 inteiro(const QString& texto) {
    bool ok = false;
    const qint32 v = texto.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The header's entity: the chosen entity's court code, else the court code of the run, else the
// code of the isolated entity or of the first entity of the joint package in EMPRESA order.
qint32 entidadeCabecalho(db::Connection& cn, const EntradaBalancos& e) {
    if (inteiro(e.TCE) != 0) return inteiro(e.TCE);
    if (e.GERA_CODIGO_ZOVRAN && !e.CODZOVRAN.trimmed().isEmpty()) return inteiro(e.CODZOVRAN);
    db::Value v;
    if (e.tipoPacote == 0) {
        v = db::scalar(cn, QStringLiteral("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?"),
                       {inteiro(e.ENTIDADE)});
    } else {
        v = db::scalar(cn, QStringLiteral("SELECT FIRST 1 T.CODZOVRAN FROM TABEMPRESA T "
                                          "WHERE T.EMPRESA = (SELECT FIRST 1 C.EMPRESA FROM CADCLI C) "
                                          "OR T.TIPO = '1' OR T.GERA_ZOVRAN = 'S' ORDER BY T.EMPRESA"));
    }
    return v.isNull() ? 0 : v.toInt();
}

}  // namespace

SaidaBalancos GERA_BALANCOS(db::Connection& cn, EntradaBalancos& entrada, AmbienteBalancos& ambiente) {
    SaidaBalancos saida;
    const int ano = anoExercicio(cn);
    const QString Y = QString::number(ano);
    const QDate fim(ano, 12, 31);

    if (!diarioFinalizado(cn, fim)) {
        caixas(ambiente).show(shell::TITULO_APLICACAO, msg::Icon::Info,
                              QStringLiteral("Diário não Finalizado em 31/12/") + Y + QStringLiteral("!!!"));
        return saida;
    }

    if (ambiente.arquivoAtual) ambiente.arquivoAtual(QStringLiteral("Dados de Balanço"));
    const QString arquivo = entrada.DIRETORIO_ANUAL + QStringLiteral("ZOVRAN_BALANCO_") + entrada.textoTipo +
                            QLatin1Char('_') + Y + QStringLiteral(".XML");

    layouts::Document doc;
    bal::TXMLBalancosType raiz = bal::newDocument(doc, data::LAYOUT_BALANCOS);

    insere(ambiente, QStringLiteral("Descritor"));
    bal::TXMLDescritorType d = raiz.Descritor();
    d.setAnoExercicio(ano + 1);
    d.setTipoDocumento(entrada.tipoPacote == 0 ? QStringLiteral("Dados de Balanços Isolados")
                                               : QStringLiteral("Dados de Balanços Conjuntos"));
    d.setEntidade(entidadeCabecalho(cn, entrada));
    d.setMunicipio(entrada.SIAFI);
    d.setDataCriacaoXML((entrada.hoje.isValid() ? entrada.hoje : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd")));
    d.setAnoReferencia(ano);
    marca(ambiente, 1);

    try {
        layouts::gravaDocumento(doc, arquivo, QString());
    } catch (const xml::FileCreateError&) {
        caixas(ambiente).show(shell::TITULO_APLICACAO, msg::Icon::Info,
                              QStringLiteral("Verifique se o coletor zovran esteja sendo executado! Feche-o e tente novamente!"));
        throw;
    }
    saida.resultado = ResultadoBalancos::Gravado;
    saida.arquivo = arquivo;
    return saida;
}

}  // namespace zovran::reports
