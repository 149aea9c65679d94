#pragma once
// What a generation window shows of its run: the file log (one row per section of a file, with its
// state picture), the error log (one line per failure), the progress bars and the run's start and end.
// The monthly and the planning runs report through the same observer; their windows and
// zovran-cli implement it.
#include <QString>

namespace zovran::xml {

// File-log states (the windows' state pictures).
enum EstadoArquivo { DadosIncorretos = 0, Gerado = 1, Preenchendo = 2, ProblemaRecuperar = 3 };

struct LinhaArquivo {
    QString nome;       // the file being written (lblarqatu)
    QString registros;  // record count of the section
    QString descricao;
    int estado = Preenchendo;
};

// What the window shows of a run. Every method has an empty default.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    virtual void arquivoAtual(const QString& nome) { (void)nome; }
    virtual void linhaArquivoAdicionada(int indice, const LinhaArquivo& linha) {
        (void)indice;
        (void)linha;
    }
    virtual void estadoArquivo(int indice, int estado) {
        (void)indice;
        (void)estado;
    }
    virtual void linhaErro(const QString& linha) { (void)linha; }
    virtual void logsLimpos() {}
    virtual void progressoSecao(int posicao, int total) {
        (void)posicao;
        (void)total;
    }
    virtual void progressoTotal(int posicao, int total) {
        (void)posicao;
        (void)total;
    }
    virtual void mostraLogErros() {}
    virtual void mostraLogArquivos() {}
    // Pending window messages (the cancel button, the timer) between records. Called on the run's
    // thread.
    virtual void processaEventos() {}
    // Running: run button hidden, cancel button shown (the monthly window also disables the main
    // window's buttons and starts its timer); and back to idle.
    virtual void inicioExecucao() {}
    virtual void fimExecucao() {}
    // The run's work is over and its outcome is about to be told (the monthly window stops its clock
    // here: it does not count while the final box waits).
    virtual void trabalhoConcluido() {}
    virtual void arquivoGravado(const QString& caminho) { (void)caminho; }
};

}  // namespace zovran::xml
