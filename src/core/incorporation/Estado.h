#pragma once
// The state of one incorporation shared by the run, the document walk and the value mapping, and
// what the walk needs from outside the file (the client record, the entity register, the account
// correlation, the court's chart), given as functions so that the walk runs the same over the
// database and over memory (tests, fuzzing).
#include "core/incorporation/Preparacao.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace zovran::incorporation {

// The window's lists: kind (ArqRef) and month (MesRef) items.
const QStringList& itensTipo();  // "CADASTROS CONTÁBEIS", "CONTAS CONTÁBEIS", "CONTAS CORRENTES"
const QStringList& itensMes();   // "JANEIRO" ... "13º ENCERRAMENTO PARCIAL", "14º ENCERRAMENTO FINAL"
// DESCRITOR.TIPO of a kind: "CADASTRO", "CONTABIL", "CORRENTE".
QString tipoDescritor(TipoArquivo tipo);
// A typed entity code as the rows store it ("02", " 2" and "2" are entity 2); empty when it is no
// number.
QString codigoEntidade(const QString& digitado);

// What one table received in a load.
struct Contagem {
    int gravadas = 0;     // rows written
    int descartadas = 0;  // records dropped (another entity of a joint file, a trial-balance row not admitted)
    int recusadas = 0;    // rows the database refused or records that could not become a row
};

// The run's fields (the window's public fields) and the choices they are read from.
struct EstadoCarga {
    // Choices of the window.
    TipoArquivo tipo = TipoArquivo::Cadastros;
    int mes = 0;            // 1 to 14
    QString entidade;       // the typed local entity code (TABEMPRESA.EMPRESA)
    bool anterior = false;  // previous-year mode (the window's Tag 2)

    // Fields of the run.
    int SITUACAO = 0;  // 0, 1 root accepted, 2 earlier rows deleted, 99 stopped
    int ERROR = 0;     // rows refused
    QString TAGMASTER, TAGPAI;
    QString EXERC;  // the file's exercise, as its header states it
    bool CONJUNTO = false;
    int ENTIDADEZOVRAN = 0, ENTIDADETULK = 0;
    int ENTIDADE_ZOVRAN_PADRAO = 0;
    bool GRAVAR = true, LANCA = false;
    QString NATI, NATF;
    QString ANO_ATUAL, EST;  // the client's exercise (MEXER as text) and state

    std::map<QString, Contagem> contagens;  // by table

    QString MM() const { return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')); }
    int mexer() const { return ANO_ATUAL.toInt(); }
};

// The walk's view of the outside.
struct Ambiente {
    // The local codes (TABEMPRESA.EMPRESA, as text) of the entities of a court code, the city hall
    // (TIPO 1) first.
    std::function<QStringList(const QString& codZovran)> empresasDoCodigo;
    // The court code of a local entity code; 0 when none.
    std::function<int(const QString& empresa)> codZovranDe;
    // Deletes the earlier load of the chosen entity, month and kind (APAGA_TABELA).
    std::function<void()> apagaTabela;
    // CONTA_CORRELACAO(conta, EST, ANO_ATUAL, "N") and INVERTE_ORIGEM_CORRELACAO(...) = "S".
    std::function<QString(const QString& conta)> contaCorrelacao;
    std::function<bool(const QString& conta)> inverteOrigem;
    // The court chart (PLANO_TCE) for the trial-balance admission of the previous-year mode:
    // account -> TIPO. Called at most once per load.
    std::function<QHash<QString, QString>()> planoTce;
    // Wait-window caption.
    std::function<void(const QString&)> legenda;
    // A row the database refused, or a record that could not become a row.
    std::function<void(const QString& tabela, int linhaXml, const QString& texto)> linhaRecusada;
};

}  // namespace zovran::incorporation
