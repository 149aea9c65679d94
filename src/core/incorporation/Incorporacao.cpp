/*
 * Runs one load or one deletion from the choices held in CarregaXml. executaOperacao resets the
 * run's state and turns escaping exceptions into a failure box; executa checks the choices and
 * either deletes at once or hands over to carrega. Both paths open one transaction, take the run
 * lock through trava and end in conclui, which commits or rolls back according to estado.ERROR. In
 * a load, PERCORRE_XML walks the prepared copy and reaches the databases through the callbacks of
 * Ambiente and the DestinoBanco tied to that same transaction.
 */
#include "core/incorporation/Incorporacao.h"
#include "core/comum/TipoEntidade.h"

#include "core/data/AppException.h"
#include "core/datafiles/DadosReferencia.h"
#include "core/incorporation/Percurso.h"
#include "core/incorporation/Secoes.table.h"
#include "core/monthly/TransacaoExecucao.h"
#include "platform/db/Errors.h"
#include "platform/db/Statement.h"
#include "platform/messages/MessageSink.h"

#include <QFileInfo>

#include <memory>

namespace zovran::incorporation {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kEmAndamento = QStringLiteral(
    "Já existe uma geração de arquivos ou uma carga de XML em andamento nesta base de dados. Aguarde o seu término.");

// The staging tables a load of a part replaces: those its sections write.
QStringList tabelasDaParte(Parte parte) {
    QStringList tabelas;
    // Several sections may write the same table; the contains test keeps one entry for each, in
    // the order of first appearance, so APAGA_TABELA deletes from it once.
    for (const Secao& s : SECOES)
        if (s.parte == parte && !tabelas.contains(QLatin1String(s.tabela))) tabelas << QString::fromLatin1(s.tabela);
    return tabelas;
}

// The month word a registers file's name must carry.
QString palavraDoMes(int mes) {
    // mes counts from 1 while the list counts from 0: mes 3 reads item 2. Month 13 has a fixed
    // word instead of its list item. The cedilla becomes C because nomeParaMes folds the path the
    // same way before the two are compared.
    if (mes == 13) return QStringLiteral("ENCERRAMENTO");
    QString p = itensMes().at(mes - 1);
    p.replace(QChar(u'Ç'), QLatin1Char('C'));
    return p;
}

QString nomeParaMes(const QString& caminho) {
    // Both cases of the cedilla are replaced, so the match does not depend on whether upperAscii
    // changes a lower-case one.
    QString s = xmledit::upperAscii(caminho);
    s.replace(QChar(u'Ç'), QLatin1Char('C'));
    s.replace(QChar(u'ç'), QLatin1Char('C'));
    return s;
}

// The application's error handler shows an error of the run in the run's own boxes: captioned
// "Atenção" like every other box of the incorporation.
class CaixasDaCarga : public msg::MessageSink {
public:
    explicit CaixasDaCarga(msg::MessageSink& destino) : destino_(destino) {}
    // The caption passed in is dropped and replaced; icon, text and the default answer go through
    // unchanged.
    void show(const QString&, msg::Icon icon, const QString& text) override { destino_.show(kAtencao, icon, text); }
    bool ask(const QString&, const QString& text, bool defaultYes, msg::Icon icon) override {
        return destino_.ask(kAtencao, text, defaultYes, icon);
    }

private:
    msg::MessageSink& destino_;
};

// Holds a reference to the callback, so the function must outlive it. With no callback set both
// methods do nothing; an empty text is the signal that closes the window.
struct Aguarde {
    const std::function<void(const QString&)>& fn;
    void mostra(const QString& s) const {
        if (fn) fn(s);
    }
    void fecha() const {
        if (fn) fn(QString());
    }
};

}  // namespace

CarregaXml::CarregaXml(Bases bases, Configuracao configuracao)
    : bases_(std::move(bases)), cfg_(std::move(configuracao)) {}

Desfecho CarregaXml::executaOperacao() {
    // The object is reused from run to run, so the outcome fields are cleared first: a leftover
    // ERROR would make conclui roll back a good load.
    estado.SITUACAO = 0;
    estado.ERROR = 0;
    estado.GRAVAR = true;
    estado.contagens.clear();
    // Previous-year mode is fixed here for the whole run; the schema choice, the account mapping
    // and the keys deleted by APAGA_TABELA follow it.
    estado.anterior = Tag == 2;
    try {
        return executa();
    } catch (const std::exception& e) {
        // Nothing of the run remains: its transaction went with the stack.
        Aguarde{cfg_.aguarde}.fecha();
        // The current sink is taken before the guard puts caixas in its place, so the boxes are
        // forwarded to the original one and not back to themselves. guarda is declared last and
        // therefore goes first, while caixas still exists.
        CaixasDaCarga caixas(msg::sink());
        msg::ScopedSink guarda(caixas);
        data::AppException(e);
        return Desfecho::Falha;
    }
}

Desfecho CarregaXml::executa() {
    db::Connection& cn = *bases_.exercicio;
    {
        // An empty CADCLI gives empty strings, not an error. Both values later serve as keys of
        // the correlation lookups, and EST also selects the rows of PLANO_TCE.
        const auto cli = db::query(cn, QStringLiteral("SELECT EST, MEXER FROM CADCLI"));
        estado.EST = cli.empty() ? QString() : cli.front()["EST"].toTrimmed();
        estado.ANO_ATUAL = cli.empty() ? QString() : cli.front()["MEXER"].toString();
    }
    // This range and the one of MesRef must be checked before the cast to TipoArquivo and the at()
    // calls below, which rely on valid indices.
    if (ArqRef < 0 || ArqRef > 2) {
        msg::warning(QStringLiteral("Informe o Tipo de Arquivo!!!"));
        return Desfecho::Nada;
    }
    if (MesRef < 0 || MesRef > 13) {
        msg::warning(QStringLiteral("Informe o Mês de Referência!!!"));
        return Desfecho::Nada;
    }
    if (EdtEntidade.trimmed().isEmpty()) {
        msg::warning(QStringLiteral("Informe a Entidade do TULK!!!"));
        return Desfecho::Nada;
    }
    estado.tipo = TipoArquivo(ArqRef);
    // Item 0 becomes month 1, and item 12 becomes month 13, the one palavraDoMes treats apart.
    estado.mes = MesRef + 1;
    estado.entidade = codigoEntidade(EdtEntidade);

    QString nomeEntidade;
    estado.ENTIDADE_ZOVRAN_PADRAO = 0;
    if (!estado.entidade.isEmpty()) {
        const auto e = db::query(cn, QStringLiteral("SELECT CODZOVRAN, NOME FROM TABEMPRESA WHERE EMPRESA = ?"),
                                 {estado.entidade.toInt()});
        if (!e.empty()) {
            estado.ENTIDADE_ZOVRAN_PADRAO = e.front()["CODZOVRAN"].value().toInt();
            nomeEntidade = e.front()["NOME"].toTrimmed();
        }
    }
    // Zero covers three cases with one message: no code could be taken from the typed entity,
    // TABEMPRESA has no row for it, or its CODZOVRAN is zero.
    if (estado.ENTIDADE_ZOVRAN_PADRAO == 0) {
        msg::warning(QStringLiteral("Informe o Código do Zovran para a Entidade ") + EdtEntidade.trimmed() +
                     QStringLiteral(" !!!"));
        return Desfecho::Nada;
    }

    const QString tipoTexto = itensTipo().at(ArqRef);
    const QString mesTexto = itensMes().at(MesRef);
    if (OPERACAO == QLatin1String("E")) {
        if (!msg::ask(QStringLiteral("Deseja realmente excluir os registros de ") + tipoTexto +
                          QStringLiteral(" referente ao mês de ") + mesTexto +
                          QStringLiteral(" pertencente a entidade ") + nomeEntidade + QStringLiteral("?"),
                      false))
            return Desfecho::Nada;
        // Opened only after the user has answered, so neither a transaction nor the run lock is
        // held while the question waits.
        db::Transaction tx(cn, monthly::opcoesSemEspera());
        if (!trava(tx)) return Desfecho::Nada;
        try {
            APAGA_TABELA(tx);
        } catch (const std::exception&) {
            // Rolled back before the box appears, which frees the run lock while the user reads.
            // The choices are left as they were, since only a committed run clears them.
            tx.rollback();
            msg::error(QStringLiteral("Erro ao Excluir os Registros!!!"), kAtencao);
            return Desfecho::Falha;
        }
        return conclui(tx, false);
    }
    if (OPERACAO != QLatin1String("I")) return Desfecho::Nada;
    if (EdtLocal.trimmed().isEmpty()) {
        msg::warning(QStringLiteral("Informe o Arquivo XML de ") + tipoTexto + QStringLiteral("!!!"));
        return Desfecho::Nada;
    }
    return carrega(nomeEntidade);
}

// Up to the opening of the transaction the file can be turned away with the database untouched.
// After that every exit must roll back or pass through conclui. copia and esquema have to live
// until the walk ends, because it uses the copy's path and a raw pointer to the schema.
Desfecho CarregaXml::carrega(const QString& nomeEntidade) {
    const QString tipoTexto = itensTipo().at(ArqRef);
    const QString mesTexto = itensMes().at(MesRef);
    const auto cancelada = [] {
        msg::warning(QStringLiteral("Operação Cancelada!!!") + QLatin1Char('\r') +
                     QStringLiteral("Arquivo com Erros, verifique!!!"));
        return Desfecho::Recusado;
    };

    // The copy validated is the copy walked; the user's file is only read (a path that is not a
    // regular file is refused by the copy).
    if (!QFileInfo::exists(EdtLocal)) {
        msg::warning(QStringLiteral("Arquivo Xml não Encontrado!"));
        return cancelada();
    }
    QString erroCopia;
    const std::unique_ptr<CopiaArquivo> copia =
        CopiaArquivo::prepara(EdtLocal, cfg_.enderecoTribunal, cfg_.anoCorrente, &erroCopia);
    if (!copia) {
        msg::warning(erroCopia);
        return cancelada();
    }
    PedidoValidacao pedido;
    pedido.tipo = estado.tipo;
    pedido.anterior = estado.anterior;
    pedido.mexer = estado.mexer();
    pedido.pastaXsd = cfg_.pastaXsd ? cfg_.pastaXsd() : QString();
    pedido.nomes = cfg_.nomes;
    pedido.localizaXsd = cfg_.localizaXsd;
    pedido.aguarde = cfg_.aguarde;
    // The schema now; the file's contents are validated by the walk that reads them.
    std::shared_ptr<const xmlsafe::Schema> esquema;
    // OutroArquivo returns without the cancellation box, while Invalido ends with it.
    switch (esquemaDaCopia(*copia, pedido, &esquema)) {
        case Validacao::Valido:
            break;
        case Validacao::OutroArquivo:
            return Desfecho::Recusado;
        case Validacao::Invalido:
            return cancelada();
    }
    // The user's own path is looked at again, not the copy: the file may have gone since it was
    // copied.
    if (!QFileInfo(EdtLocal).isFile()) {
        msg::warning(QStringLiteral("Arquivo não encontrado ") + EdtLocal + QStringLiteral("!"));
        return Desfecho::Recusado;
    }
    if (!msg::ask(QStringLiteral("O dados já incluidos de ") + tipoTexto + QStringLiteral(" do mês de ") + mesTexto +
                      QStringLiteral(" pertencente a entidade ") + nomeEntidade +
                      QStringLiteral(" serão excluídos para a Importação!!!") + QLatin1Char('\r') +
                      QStringLiteral("Deseja realmente continuar?"),
                  false))
        return Desfecho::Nada;
    // Only registers files are checked by name; for month 13, for instance, the path must contain
    // ENCERRAMENTO.
    if (estado.tipo == TipoArquivo::Cadastros && !nomeParaMes(EdtLocal).contains(palavraDoMes(estado.mes))) {
        msg::warning(QStringLiteral("Arquivo XML não é referente ao Mês Selecionado!!!"));
        return Desfecho::Recusado;
    }

    const Aguarde aguarde{cfg_.aguarde};
    aguarde.mostra(QStringLiteral("Carregando XML..."));
    db::Connection& cn = *bases_.exercicio;
    db::Transaction tx(cn, monthly::opcoesSemEspera());
    // On false, trava has already rolled back, closed the wait window and shown its box, so
    // nothing is left to undo here.
    if (!trava(tx)) return Desfecho::Nada;
    DestinoBanco destino(tx);
    datafiles::CacheCorrelacao correlacao(bases_.plano);
    Ambiente ambiente;
    // The callbacks capture tx, correlacao and aguarde by reference and are valid only until this
    // method returns. A code that is not a whole number gives an empty list; otherwise entities of
    // the Prefeitura type come first, then the others by EMPRESA.
    ambiente.empresasDoCodigo = [&tx](const QString& codigo) {
        QStringList empresas;
        bool ok = false;
        const int cod = codigo.trimmed().toInt(&ok);
        if (!ok) return empresas;
        db::forEachRow(tx,
                       QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE CODZOVRAN = ? ORDER BY CASE WHEN ") +
                           comum::sqlEntidadeDoTipo(QStringLiteral("TIPO"), comum::kTipoPrefeitura) +
                           QStringLiteral(" THEN 0 ELSE 1 END, EMPRESA"),
                       {cod}, [&](const db::Row& r) { empresas << r["EMPRESA"].toTrimmed(); });
        return empresas;
    };
    ambiente.codZovranDe = [&tx](const QString& empresa) {
        return db::scalar(tx, QStringLiteral("SELECT CODZOVRAN FROM TABEMPRESA WHERE EMPRESA = ?"), {empresa.toInt()})
            .toInt();
    };
    // The walk decides when the earlier load is deleted. As this runs in tx, a later refusal or
    // error brings those rows back with the rollback.
    ambiente.apagaTabela = [this, &tx] { APAGA_TABELA(tx); };
    // The mapping calls this in previous-year mode: the result fills the account column while the
    // file's own account is kept in CONTA_ANTERIOR or BALCO_ANTERIOR.
    ambiente.contaCorrelacao = [this, &correlacao](const QString& conta) {
        return datafiles::CONTA_CORRELACAO(correlacao, conta, estado.EST, estado.ANO_ATUAL, QStringLiteral("N"));
    };
    // Starts from "N", so an answer left untouched means not inverted. On true the mapping
    // exchanges the sides: an amount meant for CREDI goes to DEBIT, and nature "D" becomes "C".
    ambiente.inverteOrigem = [this, &correlacao](const QString& conta) {
        QString resposta = QStringLiteral("N");
        datafiles::INVERTE_ORIGEM_CORRELACAO(correlacao, conta, estado.EST, estado.ANO_ATUAL, QStringLiteral("N"),
                                             resposta);
        return resposta == QLatin1String("S");
    };
    ambiente.planoTce = [this] {
        QHash<QString, QString> plano;
        const int mexer = estado.mexer();
        // For 2013 the court tables are read with ANO IN (2012, 2013); for 2015 the chart of
        // accounts database is read with ANO = 2014. The reading has its own transaction because
        // tx belongs to the exercise database.
        const bool cortes = mexer == 2012 || mexer == 2013;
        db::Connection& base = cortes ? bases_.tce() : bases_.plano();
        db::Transaction t(base, db::TransactionOptions{db::Isolation::ReadCommitted, true, 0, true});
        const QString sql = cortes ? QStringLiteral("SELECT CONTA, TIPO FROM PLANO_TCE WHERE UF = ? AND ANO IN (?, ?)")
                                   : QStringLiteral("SELECT CONTA, TIPO FROM PLANO_TCE WHERE UF = ? AND ANO = ?");
        db::Params p{estado.EST, QString::number(mexer - 1)};
        // Added after the previous year, in step with the second placeholder that only this form
        // of the query has.
        if (cortes) p.push_back(QString::number(mexer));
        db::forEachRow(t, sql, p,
                       [&](const db::Row& r) { plano.insert(r["CONTA"].toTrimmed(), r["TIPO"].toTrimmed()); });
        return plano;
    };
    ambiente.legenda = [&aguarde](const QString& s) { s.isEmpty() ? aguarde.fecha() : aguarde.mostra(s); };
    ambiente.linhaRecusada = cfg_.linhaRecusada;

    try {
        PERCORRE_XML(copia->caminho(), estado, ambiente, destino, esquema.get());
    } catch (const ArquivoInvalido& e) {
        // Found not well formed or not valid as it was read: nothing of it is loaded.
        tx.rollback();
        if (bases_.fechaPlanos) bases_.fechaPlanos();
        aguarde.fecha();
        recusaArquivoInvalido(copia->caminho(), e.resultado());
        return cancelada();
    } catch (...) {
        // Covers failures other than an invalid file. The exception goes on to executaOperacao,
        // which closes the wait window and shows the error, so neither is done here.
        tx.rollback();
        if (bases_.fechaPlanos) bases_.fechaPlanos();
        throw;
    }
    aguarde.fecha();
    // A refusal that comes without an exception: SITUACAO, zero at the start, is 99 after the
    // walk. Deletions already made in tx are undone.
    if (estado.SITUACAO == 99) {
        tx.rollback();
        return Desfecho::Recusado;
    }
    return conclui(tx, true);
}

bool CarregaXml::trava(db::Transaction& tx) {
    // The opener's transaction already holds the lock, and this tx is a different one, so it must
    // not ask for it again.
    if (dentroDaExecucao) return true;
    try {
        monthly::travaExecucao(tx);
        return true;
    } catch (const monthly::ExecucaoEmAndamento&) {
        tx.rollback();
        Aguarde{cfg_.aguarde}.fecha();
        msg::warning(kEmAndamento);
        return false;
    }
}

// Expects all the run's changes pending in tx. Only a load writes a DESCRITOR row; a deletion has
// already removed it in APAGA_TABELA.
Desfecho CarregaXml::conclui(db::Transaction& tx, bool carga) {
    if (carga) {
        const QString tipo = tipoDescritor(estado.tipo);
        // Deleting first leaves a single row for this entity, month, exercise and kind when the
        // same file is loaded again.
        db::exec(tx,
                 QStringLiteral("DELETE FROM DESCRITOR WHERE ENTIDADE_TULK = ? AND MES = ? AND EXERC = ? AND TIPO = ?"),
                 {estado.entidade, estado.MM(), estado.EXERC, tipo});
        try {
            db::exec(tx, QStringLiteral("INSERT INTO DESCRITOR (ENTIDADE_TULK, MES, EXERC, TIPO) VALUES (?, ?, ?, ?)"),
                     {estado.entidade, estado.MM(), estado.EXERC, tipo});
        } catch (const db::DbError& e) {
            // Counted instead of thrown, so the failure takes the common path below: rollback,
            // error box and Falha. An error in the DELETE above is not caught here and reaches
            // executaOperacao.
            ++estado.ERROR;
            msg::warning(QStringLiteral("Atenção: O seguinte erro ocorreu: ") + QStringLiteral("\r\r") + e.message() +
                         QStringLiteral("\r\r") + QStringLiteral("Operação Cancelada !!!"));
        }
    }
    if (bases_.fechaPlanos) bases_.fechaPlanos();
    if (estado.ERROR != 0) {
        tx.rollback();
        msg::error(QStringLiteral("Erro ao Gravar os Registros do XML!!!"), kAtencao);
        return Desfecho::Falha;
    }
    // The choices are cleared only once the commit has succeeded; if it throws, they stay and no
    // success box is shown.
    tx.commit();
    // The form returns to its idle state.
    OPERACAO.clear();
    ArqRef = -1;
    MesRef = -1;
    EdtEntidade.clear();
    EdtLocal.clear();
    msg::info(carga ? QStringLiteral("Registros do XML Gravados com Sucesso!!!")
                    : QStringLiteral("Registros do Excluídos com Sucesso!!!"));
    return carga ? Desfecho::Gravado : Desfecho::Excluido;
}

// Relies on the entity, month, kind and mode that executa put in estado. It neither commits nor
// rolls back: tx belongs to the caller, either the deletion or the walk.
void CarregaXml::APAGA_TABELA(db::Transaction& tx) {
    const QString e = estado.entidade;
    const QString m = estado.MM();
    const int mexer = db::scalar(tx, QStringLiteral("SELECT MEXER FROM CADCLI")).toInt();
    // The exercise the rows carry: with MEXER 2015, previous-year mode deletes those of 2014.
    const QString y = QString::number(estado.anterior ? mexer - 1 : mexer);
    const auto apagaDescritor = [&](const QString& mes, const char* tipo) {
        db::exec(tx,
                 QStringLiteral("DELETE FROM DESCRITOR WHERE ENTIDADE_TULK = ? AND MES = ? AND EXERC = ? AND TIPO = ?"),
                 {e, mes, y, QString::fromLatin1(tipo)});
    };
    switch (estado.tipo) {
        case TipoArquivo::Cadastros:
            // The exercise database holds one exercise, and the joint registers run reads the month
            // whatever the year its rows carry: the entity's month goes whole, rows of a file of
            // another year (or of none) included.
            db::exec(tx, QStringLiteral("DELETE FROM DESCRITOR WHERE ENTIDADE_TULK = ? AND MES = ? AND TIPO = ?"),
                     {e, m, QStringLiteral("CADASTRO")});
            // A table name cannot be a bound parameter, so it is put into the text from the
            // section table; the values stay bound.
            for (const QString& tabela : tabelasDaParte(Parte::Cadastros))
                db::exec(tx, QStringLiteral("DELETE FROM %1 WHERE ENTIDADE_TULK = ? AND MES = ?").arg(tabela), {e, m});
            break;
        case TipoArquivo::Contabeis: {
            // The month key in CONPLA_TCE_MES. A normal load uses the month itself, 5 for May; in
            // previous-year mode MEXER 2012 or 2013 gives -888 and other years give -1.
            const int k = estado.anterior ? (mexer == 2012 || mexer == 2013 ? -888 : -1) : estado.mes;
            // The load's DESCRITOR row carries the two-digit month in every mode.
            apagaDescritor(m, "CONTABIL");
            const QString sql = QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE UG = ? AND MES = ?");
            db::exec(tx, sql, {e.toInt(), k});
            // From 2014 on, previous-year mode clears both keys, -1 above and -888 here.
            if (mexer >= 2014 && k == -1) db::exec(tx, sql, {e.toInt(), -888});
            // With MEXER 2012 or 2013 the -1 rows go as well, and two more tables are emptied for
            // the entity with no month or year condition.
            if (k == -888) {
                db::exec(tx, sql, {e.toInt(), -1});
                db::exec(tx, QStringLiteral("DELETE FROM CONDIA_TULK_PCASP WHERE EMPRESA = ?"), {e.toInt()});
                db::exec(tx, QStringLiteral("DELETE FROM CONDIA_ANTERIOR WHERE EMPRESA = ?"), {e.toInt()});
            }
            break;
        }
        // Unlike the registers, these rows are also matched by exercise, so the same month of
        // another exercise is kept.
        case TipoArquivo::Correntes:
            apagaDescritor(m, "CORRENTE");
            for (const QString& tabela : tabelasDaParte(Parte::Correntes))
                db::exec(tx,
                         QStringLiteral("DELETE FROM %1 WHERE ENTIDADE_TULK = ? AND MES = ? AND EXERC = ?").arg(tabela),
                         {e.toInt(), m, y});
            break;
    }
}

}  // namespace zovran::incorporation
