// The re-send file of other entities' registers: the entity checks, the run frame (file name,
// header, the nine sections in writing order, the save) and each section's mapping of a staging
// row to its record.
#include "core/incorporation/ReenvioEntidade.h"

#include "core/comum/Meses.h"
#include "core/comum/Procedimentos.h"
#include "core/comum/TextoDaFalha.h"
#include "core/layouts/monthly/UCadastrosContabeis.h"
#include "core/monthly/Prerequisitos.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Caminho.h"
#include "platform/text/Format.h"

#include <QDir>

namespace zovran::incorporation {

namespace L = layouts::UCadastrosContabeis;

namespace {

// The last test is needed because NOT over a null GERA_ZOVRAN yields null, which would drop the
// row. A null flag therefore passes whatever EMPRESA holds. The outer parentheses keep the OR
// together when the text is appended after an AND, as procuraEntidadeReenvio does.
const QString kCondicaoEntidade = QStringLiteral(
    "(NOT (GERA_ZOVRAN = 'S' OR EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI)) OR (GERA_ZOVRAN IS NULL))");

// ---- value rules ----

QString texto(const db::Row& r, const char* coluna) { return r[coluna].toString(); }

std::int32_t inteiro(const db::Row& r, const char* coluna) { return r[coluna].toInt(); }

// Only the digits, read as a 32-bit number: "0042/A" is 42. No digit, or a number beyond 32 bits,
// fails the run.
QString numeroDigitos(const db::Row& r, const char* coluna) {
    // Digits on both sides of a separator run together, so "12/2013" becomes 122013. Going through
    // a number drops leading zeros. A failure is thrown to the catch in executa, before the save,
    // so no file is written.
    return QString::number(text::strToInt(comum::SOMENTE_DIGITOS(texto(r, coluna))));
}

// Only the test trims: callers that pass it write the value with its blanks as stored.
bool preenchido(const QString& valor) { return !valor.trimmed().isEmpty(); }

// The identification element's one child, chosen by the document type: "01" CNPJ, "02" CPF,
// "03" special identification, anything else a generic inscription.
void identificacao(const L::TXMLIdentificacaoCadastral_t& id, const QString& tipo, const QString& numero) {
    // The four document types share no base here, only the two setters, so a generic lambda fills
    // whichever one is passed. An accessor is called in the chosen branch only, which keeps the
    // element to one child.
    auto preenche = [&](const auto& doc) {
        doc.setTipo(tipo);
        doc.setNumero(numero);
    };
    // The match is exact: "1" or " 01" is not "01" and goes to the generic inscription, with the
    // type still written as it was given.
    if (tipo == QLatin1String("01"))
        preenche(id.CNPJ());
    else if (tipo == QLatin1String("02"))
        preenche(id.CPF());
    else if (tipo == QLatin1String("03"))
        preenche(id.IdentificacaoEspecial());
    else
        preenche(id.InscricaoGenerica());
}

// ---- the sections' mappings, each in the order of writing ----

void codigoAplicacao(const L::TXMLCodigoAplicacao_t& c, const db::Row& r) {
    // Only an exact "N" selects the plain pair. Any other value, a blank one included, writes the
    // same FIXO and VARIAVEL columns to the Fundeb pair.
    if (texto(r, "FUNDEB") == QLatin1String("N")) {
        c.setCodigoAplicacaoFixo(inteiro(r, "FIXO"));
        c.setCodigoAplicacaoVariavel(inteiro(r, "VARIAVEL"));
    } else {
        c.setCodigoAplicacaoFixoFundeb(inteiro(r, "FIXO"));
        c.setCodigoAplicacaoVariavelFundeb(inteiro(r, "VARIAVEL"));
    }
    c.setNomeCodigoAplicacao(texto(r, "NOME"));
    c.setOperacaoCadastro(texto(r, "OPERACAO"));
}

// The two check digits and the application code are left out when blank. The other fields are
// written even when their column is empty.
void domicilioBancario(const L::TXMLDomicilioBancario_t& d, const db::Row& r) {
    d.setCodigoBanco(texto(r, "CODIGOBANCO"));
    d.setCodigoAgencia(texto(r, "CODIGOAGENCIA"));
    if (const QString v = texto(r, "DVCODIGOAGENCIA"); preenchido(v)) d.setDVCodigoAgencia(v);
    d.setNomeAgencia(texto(r, "NOMEAGENCIA"));
    d.setContaCorrente(texto(r, "CONTACORRENTE"));
    if (const QString v = texto(r, "DVCONTACORRENTE"); preenchido(v)) d.setDVContaCorrente(v);
    d.setTipoContaCorrente(inteiro(r, "TIPOCONTACORRENTE"));
    d.setNomeContaCorrente(texto(r, "NOMECONTACORRENTE"));
    d.setCodigoFonteRecursos(texto(r, "CODFONTEREC"));
    if (const QString v = texto(r, "CODIGOAPLICACAO"); preenchido(v)) d.setCodigoAplicacao(v);
    d.setOperacaoCadastro(texto(r, "OPERACAO"));
}

void credorFornecedor(const L::TXMLCredorFornecedorDevedor_t& c, const db::Row& r) {
    identificacao(c.Identificacao(), texto(r, "TIPO"), texto(r, "NUMERO"));
    c.setNome(texto(r, "NOME"));
    // The address element exists only when one of its values is written.
    using Membro = void (L::TXMLEndereco_t::*)(const QString&) const;
    // Column and setter pairs, in the order they are written. An additional address value needs
    // only its own pair at the right place, as the loop below applies the same blank test to each.
    static const std::pair<const char*, Membro> endereco[] = {
        {"LOGRADOURO", &L::TXMLEndereco_t::setLogradouro},
        {"BAIRRO", &L::TXMLEndereco_t::setBairro},
        {"CIDADE", &L::TXMLEndereco_t::setCidade},
        {"UF", &L::TXMLEndereco_t::setUF},
        {"CEP", &L::TXMLEndereco_t::setCEP},
    };
    for (const auto& [coluna, membro] : endereco)
        if (const QString v = texto(r, coluna); preenchido(v)) (c.Endereco().*membro)(v);
    if (const QString v = texto(r, "FORNECIMENTO"); preenchido(v)) c.setFornecimento(v);
    c.setOperacaoCadastro(texto(r, "OPERACAO"));
}

void inscricaoGenerica(const L::TXMLInscricaoGenerica_t& g, const db::Row& r) {
    // No choice by type here, unlike identificacao: the type and number go into the one generic
    // element as stored.
    g.InscricaoGenerica().setTipo(texto(r, "TIPO"));
    g.InscricaoGenerica().setNumero(texto(r, "NUMERO"));
    g.setNome(texto(r, "NOME"));
    g.setOperacaoCadastro(texto(r, "OPERACAO"));
}

void historicoEmpenho(const L::TXMLHistoricoEmpenho_t& h, const db::Row& r) {
    h.NumeroEmpenho().setNumero(texto(r, "NUMERO"));
    h.NumeroEmpenho().setAno(texto(r, "ANO"));
    h.setUnidadeOrcamentaria(inteiro(r, "UO"));
    h.setUnidadeExecutora(inteiro(r, "UE"));
    // Number and year are tested separately, and NumeroContrato() is reached only for a filled
    // one, so a commitment without a contract gets no contract element.
    if (const QString v = texto(r, "NUMEROCONTRATO"); preenchido(v)) h.NumeroContrato().setNumero(v);
    if (const QString v = texto(r, "ANOCONTRATO"); preenchido(v)) h.NumeroContrato().setAno(v);
    h.setHistorico(texto(r, "HISTORICO"));
    h.setOperacaoCadastro(texto(r, "OPERACAO"));
}

void convenioInicial(const L::TXMLConvenioInicial_t& c, const db::Row& r) {
    // The number must hold at least one digit, or the whole run fails. The year beside it is plain
    // text and goes through unchecked.
    c.Numero().setNumero(numeroDigitos(r, "NUMEROCONVENIO"));
    c.Numero().setAno(texto(r, "ANOCONVENIO"));
    c.setTipoConvenio(texto(r, "TIPOCONVENIO"));
    c.setOrgaoConcedente(texto(r, "ORGAOCONCEDENTE"));
    c.setFonteRecursos(texto(r, "FONTERECURSO"));
    c.setCodigoAplicacao(texto(r, "CODIGOAPLICACAO"));
    identificacao(c.IdentificacaoFavorecido(), texto(r, "TIPODOCUMENTO"), texto(r, "NUMERODOCUMENTO"));
    c.Legislacao().setTipo(inteiro(r, "TIPOLEGISLACAO"));
    c.Legislacao().setNumero(texto(r, "NUMEROLEGISLACAO"));
    c.setNumeroProcessoNoOrgao(texto(r, "NUMEROPROCESSOORGAO"));
    c.setDataAssinatura(texto(r, "DATAASSINATURA"));
    // The end date is in the column the incorporation stores it in.
    c.setDataTermino(texto(r, "DATATERMINO"));
    c.setObjeto(texto(r, "OBJETO"));
    c.setOperacaoCadastro(texto(r, "OPERACAO"));
}

void contratoInicial(const L::TXMLContratoInicial_t& c, const db::Row& r) {
    // Same rule as for an agreement's number: digits only, and a value without any ends the run.
    c.Numero().setNumero(numeroDigitos(r, "NUMEROCONTRATO"));
    c.Numero().setAno(texto(r, "ANOCONTRATO"));
    c.setTipoContratacao(inteiro(r, "TIPOCONTRATACAO"));
    identificacao(c.IdentificacaoContratado(), texto(r, "TIPODOCUMENTO"), texto(r, "NUMERODOCUMENTO"));
    c.setNumeroProcessoNoOrgao(texto(r, "NUMEROPROCESSOORGAO"));
    c.setObjeto(texto(r, "OBJETO"));
    c.setDataAssinatura(texto(r, "DATAASSINATURA"));
    c.setDataTermino(texto(r, "DATATERMINO"));
    c.setOperacaoCadastro(texto(r, "OPERACAO"));
}

// The amendments of agreements and of contracts have one shape. The amended contract's number and
// year are in the columns the incorporation stores them in, NUMEROCONVENIO and ANOCONVENIO, as an
// agreement's are.
template <class Termo, auto numeroAmendado>
void termosAditivos(const Termo& t, const db::Row& r) {
    // The two record types differ only in the accessor of the amended instrument's number, so it
    // comes in as a member pointer: NumeroConvenio for agreements, NumeroContrato for contracts.
    t.setNumeroTermo(texto(r, "NUMEROTERMO"));
    t.setAnoEmissao(texto(r, "ANOEMISSAO"));
    (t.*numeroAmendado)().setNumero(numeroDigitos(r, "NUMEROCONVENIO"));
    (t.*numeroAmendado)().setAno(texto(r, "ANOCONVENIO"));
    t.setDescricaoAlteracao(texto(r, "DESCRICAOALTERACAO"));
    t.setDataAssinatura(texto(r, "DATAASSINATURA"));
    t.setOperacaoCadastro(texto(r, "OPERACAO"));
}

// A section's record as a new element at the end of ListaCadastros, filled from the row.
template <class Registro, void (*preenche)(const Registro&, const db::Row&)>
void registro(const L::TXMLListaCadastros_t& lista, const char* elemento, const db::Row& r) {
    // The element joins the list before it is filled. If a mapping throws halfway, the incomplete
    // element stays in the document, which executa then abandons without saving.
    preenche(lista.addChild(elemento).as<Registro>(), r);
}

}  // namespace

// One section of the file. elemento serves both as the XML element name and as the log line's
// caption. tabela is pasted into the SQL text, so it must stay a constant of this code. registro
// hides the record's type behind one signature, which lets a single loop write all sections.
struct ReenvioEntidade::Secao {
    const char* elemento;
    const char* tabela;
    void (*registro)(const L::TXMLListaCadastros_t&, const char*, const db::Row&);
};

// In the order of writing: contracts come before the agreement amendments.
const std::vector<ReenvioEntidade::Secao>& ReenvioEntidade::secoes() {
    // Adding or removing a section also changes the number of steps, so progressoTotalMax in
    // executa must change by two with it.
    static const std::vector<Secao> s = {
        {"CodigoAplicacao", "QVL_CAD_APLICACAO", &registro<L::TXMLCodigoAplicacao_t, codigoAplicacao>},
        {"DomicilioBancario", "QVL_CAD_BANCARIO", &registro<L::TXMLDomicilioBancario_t, domicilioBancario>},
        {"CredorFornecedorDevedor", "QVL_CAD_FORNECEDOR",
         &registro<L::TXMLCredorFornecedorDevedor_t, credorFornecedor>},
        {"InscricaoGenerica", "QVL_CAD_GENERICA", &registro<L::TXMLInscricaoGenerica_t, inscricaoGenerica>},
        {"HistoricoEmpenho", "QVL_CAD_HISTORICO", &registro<L::TXMLHistoricoEmpenho_t, historicoEmpenho>},
        {"ConvenioInicial", "QVL_CAD_CONVENIOINICIAL", &registro<L::TXMLConvenioInicial_t, convenioInicial>},
        {"ContratoInicial", "QVL_CAD_CONTRATOINICIAL", &registro<L::TXMLContratoInicial_t, contratoInicial>},
        {"TermosAditivosConvenio", "QVL_CAD_ADCONVENIO",
         &registro<L::TXMLTermosAditivosConvenio_t,
                   termosAditivos<L::TXMLTermosAditivosConvenio_t, &L::TXMLTermosAditivosConvenio_t::NumeroConvenio>>},
        {"TermosAditivosContrato", "QVL_CAD_ADCONTRATO",
         &registro<L::TXMLTermosAditivosContrato_t,
                   termosAditivos<L::TXMLTermosAditivosContrato_t, &L::TXMLTermosAditivosContrato_t::NumeroContrato>>},
    };
    return s;
}

// ---- months and entities ----

const QStringList& itensMesReenvio() {
    // The text of the chosen item goes into the file name as it stands, the trailing space of the
    // closing month included.
    static const QStringList itens = comum::nomesDosMeses() + QStringList{QStringLiteral("13º Encerramento ")};
    return itens;
}

// Turns a list index into the two-digit month stored in REENVIO: 0 gives "01", 12 gives "13". A
// negative index, meaning no choice, gives an empty text. There is no upper limit here; executa
// stops an index beyond the list before it asks for the code.
QString codigoMesReenvio(int indice) {
    if (indice < 0) return {};
    return QStringLiteral("%1").arg(indice + 1, 2, 10, QLatin1Char('0'));
}

// Shares its condition with procuraEntidadeReenvio, so a listed entity is also accepted when its
// code is looked up.
QString sqlEntidadesReenvio() { return QStringLiteral("SELECT * FROM TABEMPRESA WHERE ") + kCondicaoEntidade; }

// Looks up one entity by its typed code. Blanks around the code are ignored, and a text that is
// not a number comes back as not found without a query. The code returned is the trimmed one from
// the table, not the typed text.
EntidadeReenvio procuraEntidadeReenvio(db::Connection& cn, const QString& codigo) {
    EntidadeReenvio e;
    bool ok = false;
    const int empresa = codigo.trimmed().toInt(&ok);
    if (!ok) return e;
    const auto linhas =
        db::query(cn, QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA = ? AND ") + kCondicaoEntidade,
                  {empresa});
    if (linhas.empty()) return e;
    e.encontrada = true;
    e.empresa = linhas.front()["EMPRESA"].toTrimmed();
    e.nome = linhas.front()["NOME"].toString();
    return e;
}

// Zero stands for "no code" in each case: a blank or "0" entity, one that is not a number, or a
// null CODZOVRAN. gera refuses the run on zero.
int RETORNA_CODIGO_ZOVRAN(db::Connection& cn, const QString& empresa) {
    const QString c = empresa.trimmed();
    if (c.isEmpty() || c == QLatin1String("0")) return 0;
    bool ok = false;
    const int codigo = c.toInt(&ok);
    if (!ok) return 0;
    // The code the incorporation checked the entity's files against: an incorporated entity has
    // no budget, bank-account or plan rows of its own here.
    const db::Value v = db::scalar(cn, QStringLiteral("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?"), {codigo});
    return v.isNull() ? 0 : v.toInt();
}

// ---- the run ----

ReenvioEntidade::ReenvioEntidade(db::Connection& cn, ConfiguracaoReenvio cfg, monthly::RunObserver* obs)
    : cn_(cn), cfg_(std::move(cfg)), obs_(obs) {}

// Sets the label and the code together, so the name shown in the final message belongs to the
// entity whose rows were written.
void ReenvioEntidade::aceitaEntidade(const QString& empresa, const QString& nome) {
    labelempresa = empresa + u' ' + nome;
    Entidade = empresa;
}

// Checks the typed code and keeps Entidade in step with it. An empty field returns true but clears
// the entity, so leaving it blank is allowed here and gera refuses later. An unknown code clears
// it too and returns false. A field of blanks only is not empty: it goes to the lookup and fails
// there.
bool ReenvioEntidade::confereEmpresa() {
    if (editempresa.isEmpty()) {
        labelempresa.clear();
        Entidade.clear();
        return true;
    }
    const EntidadeReenvio e = procuraEntidadeReenvio(cn_, editempresa);
    if (e.encontrada) {
        aceitaEntidade(e.empresa, e.nome);
        return true;
    }
    labelempresa.clear();
    Entidade.clear();
    return false;
}

// Runs the checks in order (month, accepted entity, its Zovran code), each with its own warning,
// and only then starts the run. Nothing is written or reset on a refusal here, so the log of the
// previous run stays.
ReenvioEntidade::Resultado ReenvioEntidade::gera() {
    // processaEventos hands control to the observer in the middle of a run, so a second request
    // can arrive before the first has ended.
    if (emExecucao_) return Resultado::Recusado;
    if (RzMes < 0) {
        msg::warning(QStringLiteral("Informe o Mês de Referência!!! "));
        return Resultado::Recusado;
    }
    // The accepted entity, not the typed text: a code typed and not accepted leaves Entidade blank.
    if (Entidade.trimmed().isEmpty()) {
        msg::warning(QStringLiteral("Informe a Entidade a ser Gerada!!!"));
        return Resultado::Recusado;
    }
    if (RETORNA_CODIGO_ZOVRAN(cn_, Entidade) == 0) {
        msg::warning(QStringLiteral("Informe o Código do Zovran para a Entidade ") + Entidade.trimmed() +
                     QStringLiteral(" !!!"));
        return Resultado::Recusado;
    }
    return Cadastros();
}

ReenvioEntidade::Resultado ReenvioEntidade::Cadastros() {
    if (emExecucao_) return Resultado::Recusado;
    emExecucao_ = true;
    // Clears the flag on every way out, including an exception from the queries executa makes
    // before its try block. Otherwise each later run would be refused.
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{emExecucao_};
    return executa();
}

void ReenvioEntidade::processaEventos() {
    if (obs_) obs_->processaEventos();
}

void ReenvioEntidade::setProgresso(int posicao) {
    progresso = posicao;
    if (obs_) obs_->progressoSecao(progresso, progressoMax);
}

void ReenvioEntidade::setProgressoTotal(int posicao) {
    // The gauge never goes past its maximum.
    progressoTotal = std::min(posicao, progressoTotalMax);
    if (obs_) obs_->progressoTotal(progressoTotal, progressoTotalMax);
}

// Acts on the line added last by INSERE_LINHA_LOG. atual_ is -1 until the first line exists, and
// the call then does nothing.
void ReenvioEntidade::estado(int e) {
    if (atual_ < 0 || atual_ >= int(arquivos_.size())) return;
    arquivos_[size_t(atual_)].estado = e;
    if (obs_) obs_->estadoArquivo(atual_, e);
}

// Opens a log line and makes it the current one. It records lblarqatu and progressoMax as they are
// now, so both must be set before the call. It also resets the section gauge and counts one step
// on the total.
void ReenvioEntidade::INSERE_LINHA_LOG(const QString& descricao) {
    arquivos_.push_back({lblarqatu, QString::number(progressoMax), descricao, monthly::Preenchendo});
    atual_ = int(arquivos_.size()) - 1;
    if (obs_) obs_->linhaArquivoAdicionada(atual_, arquivos_.back());
    setProgresso(0);
    processaEventos();
    setProgressoTotal(progressoTotal + 1);
}

// Builds the whole document in memory and saves it once at the end. The settings are checked
// before the try block and refused with Recusado; a failure while reading, mapping or saving ends
// in Falha.
ReenvioEntidade::Resultado ReenvioEntidade::executa() {
    arquivos_.clear();
    atual_ = -1;
    arquivoGravado.clear();
    if (obs_) obs_->logsLimpos();

    const auto cliente = db::query(cn_, QStringLiteral("SELECT MEXER, CGC FROM CADCLI"));
    const QString mexer = cliente.empty() ? QString() : cliente.front()["MEXER"].toString();
    const QString cgc = cliente.empty() ? QString() : cliente.front()["CGC"].toString();
    // Without a reader every setting is empty, which the checks below treat as not configured. The
    // section is the client's CGC, and the folder's key carries the exercise, as in "DIR2015".
    auto ini = [this](const QString& secao, const QString& chave) {
        return cfg_.ini ? cfg_.ini(secao, chave) : QString();
    };

    // The accepted entity's code, digits only, names the file.
    QString pasta = text::caminhoSistema(ini(cgc, QStringLiteral("DIR") + mexer));
    // The file name is appended directly to the folder, so a separator must end it. An empty
    // folder is left empty for the test further down; a separator alone would turn it into the
    // root.
    if (!pasta.isEmpty() && !pasta.endsWith(u'/') && !pasta.endsWith(u'\\')) pasta += QDir::separator();
    const QString textoMes = RzMes >= 0 && RzMes < itensMesReenvio().size() ? itensMesReenvio().at(RzMes) : QString();
    const QString nomeArquivo = QStringLiteral("CadastrosContabeis_A_Reenvio_entidade_tulk_") +
                                comum::SOMENTE_DIGITOS(Entidade) + u'_' + mexer + u'_' + textoMes +
                                QStringLiteral(".XML");

    // The municipality is the four characters from zero-based position 29 of the setting, that is
    // its 30th to 33rd. A shorter setting gives a shorter or empty code.
    const QString municipio = ini(cgc, QStringLiteral("SIAFI_CODIGO")).mid(29, 4).trimmed();
    if (!monthly::verificaSiafi(municipio)) return Resultado::Recusado;
    // Without the exercise's output folder the file would land in the working folder.
    if (pasta.isEmpty()) {
        monthly::verificaPastaXml(pasta);
        return Resultado::Recusado;
    }

    const int anoExercicio = mexer.toInt();
    // A configured layout name wins. Otherwise exercises up to 2014 share one layout: 2013 gives
    // "ZOVRAN_CADASTROSCONTABEIS_2014_A", 2016 gives "ZOVRAN_CADASTROSCONTABEIS_2016_A". An empty
    // exercise reads as 0 and so takes the 2014 name.
    const QString esquema = !cfg_.esquema.isEmpty()
                                ? cfg_.esquema
                                : QStringLiteral("ZOVRAN_CADASTROSCONTABEIS_") +
                                      (anoExercicio <= 2014 ? QStringLiteral("2014") : mexer) + QStringLiteral("_A");
    const int codigoZovran = RETORNA_CODIGO_ZOVRAN(cn_, Entidade);

    // Empty when RzMes is outside the list, at either end.
    if (textoMes.isEmpty()) {
        msg::warning(QStringLiteral("Informe o mês de referência!"));
        return Resultado::Recusado;
    }
    const QString mm = codigoMesReenvio(RzMes);

    lblarqatu = nomeArquivo;
    if (obs_) obs_->arquivoAtual(lblarqatu);
    processaEventos();
    progressoMax = 1;
    // The header leaves the total at 1, since its log line counts one and the explicit value set
    // after it is also 1. Each of the nine sections adds one on opening and one on closing: 1 + 18
    // = 19.
    progressoTotalMax = 19;  // the header's two steps, two per section
    progressoTotal = 0;

    try {
        INSERE_LINHA_LOG(QStringLiteral("Descritor"));
        layouts::Document documento;
        const L::TXMLCadastrosContabeis_t raiz = L::newDocument(documento, esquema);
        estado(monthly::Gerado);

        const L::TXMLDescritor_t d = raiz.Descritor();
        d.setAnoExercicio(mexer);
        d.setTipoDocumento(QStringLiteral("CADASTROS-CONTABEIS"));
        d.setEntidade(codigoZovran);
        d.setMunicipio(municipio);
        // A valid cfg_.hoje replaces the system date, which makes the output repeatable.
        d.setDataCriacaoXML(
            (cfg_.hoje.isValid() ? cfg_.hoje : QDate::currentDate()).toString(QStringLiteral("yyyy-MM-dd")));
        setProgresso(1);
        setProgressoTotal(1);

        for (const Secao& s : secoes()) {
            // REENVIO is compared with the two-digit text, "03" for March, and the entity with its
            // accepted code. ORDER BY keeps the records in a stable order from one run to the
            // next.
            const auto linhas =
                db::query(cn_,
                          QStringLiteral("SELECT * FROM ") + QLatin1String(s.tabela) +
                              QStringLiteral(" WHERE REENVIO = ? AND ENTIDADE_TULK = ? ORDER BY CODIGO"),
                          {mm, Entidade});
            // Must come before INSERE_LINHA_LOG, which shows this count in the section's line. A
            // section without rows still gets its line and its two steps, but adds no element to
            // the document.
            progressoMax = int(linhas.size());
            INSERE_LINHA_LOG(QLatin1String(s.elemento));
            estado(monthly::Preenchendo);
            for (const db::Row& r : linhas) {
                // The first record creates ListaCadastros.
                s.registro(raiz.ListaCadastros(), s.elemento, r);
                setProgresso(progresso + 1);
            }
            estado(monthly::Gerado);
            setProgressoTotal(progressoTotal + 1);
        }

        const QString caminho = pasta + nomeArquivo;
        {
            // The destructor closes the wait window even when the save throws, and it runs before
            // the catch shows its warning. The enclosing block likewise closes it ahead of the
            // success messages.
            struct Aguarde {
                const std::function<void(const QString&)>& f;
                explicit Aguarde(const std::function<void(const QString&)>& fn) : f(fn) {
                    if (f) f(QStringLiteral("Salvando Arquivo..."));
                }
                ~Aguarde() {
                    if (f) f(QString());
                }
            } aguarde(cfg_.aguarde);
            monthly::gravaComAvisoColetor([&] { layouts::gravaDocumento(documento, caminho, QString()); });
        }
        // Set only once the save has returned. It was cleared at the start, so after a refusal or
        // failure it is empty and never names an earlier run's file.
        arquivoGravado = caminho;
    } catch (const std::exception& e) {
        // Marks the line that was open when the failure came, which shows the section it happened
        // in.
        estado(monthly::DadosIncorretos);
        msg::warning(comum::textoDaFalha(e));
        return Resultado::Falha;
    }

    msg::info(QStringLiteral("Arquivo Gerado com Sucesso!!!"));
    msg::info(QStringLiteral("O ARQUIVO DEVERÁ SER ENVIADO PELO USUÁRIO ZOVRAN DA ENTIDADE ") + labelempresa +
              QStringLiteral("!!!"));
    return Resultado::Gerado;
}

}  // namespace zovran::incorporation
