#pragma once
// What a generation window shows of a run that goes on a thread of its own: the file being written,
// the file log, the error memo, the two progress bars and the tab brought to front. Each change is
// handed to the window's thread (naJanela). A window derives from ExibeNaJanela<its run's
// observer>, builds its controls and names them in controles_; what else it shows of a run
// (buttons, clock, events) it overrides itself.
#include "core/xml/LogArquivos.h"
#include "ui/common/PainelLogArquivos.h"
#include "ui/common/ForaDaJanela.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>

namespace zovran::ui {

struct ControlesExecucao {
    QObject* janela = nullptr;        // whose thread touches the controls
    QLabel* lblarqatu = nullptr;      // the file being written
    QTreeWidget* lstArqs = nullptr;   // file log
    QPlainTextEdit* Memo1 = nullptr;  // error log
    QProgressBar* Progresso = nullptr;
    QProgressBar* Progtotal = nullptr;
    QTabWidget* RzPageControl1 = nullptr;  // tab 0 "Log Arquivos", tab 1 "Log Erros"
};

template <class Observador>
class ExibeNaJanela : public Observador {
protected:
    ControlesExecucao controles_;

    void arquivoAtual(const QString& nome) override {
        naJanela(controles_.janela, [c = controles_, nome] { c.lblarqatu->setText(nome); });
    }
    void linhaArquivoAdicionada(int, const xml::LinhaArquivo& l) override {
        naJanela(controles_.janela, [c = controles_, l] { adicionaLinhaArquivo(c.lstArqs, l); });
    }
    void estadoArquivo(int indice, int estado) override {
        naJanela(controles_.janela, [c = controles_, indice, estado] { mudaEstadoArquivo(c.lstArqs, indice, estado); });
    }
    void linhaErro(const QString& linha) override {
        naJanela(controles_.janela, [c = controles_, linha] { c.Memo1->appendPlainText(linha); });
    }
    void logsLimpos() override {
        naJanela(controles_.janela, [c = controles_] {
            c.Memo1->clear();
            c.lstArqs->clear();
        });
    }
    void progressoSecao(int posicao, int total) override {
        naJanela(controles_.janela, [c = controles_, posicao, total] { mostraProgresso(c.Progresso, posicao, total); });
    }
    void progressoTotal(int posicao, int total) override {
        naJanela(controles_.janela, [c = controles_, posicao, total] { mostraProgresso(c.Progtotal, posicao, total); });
    }
    void mostraLogErros() override {
        naJanela(controles_.janela, [c = controles_] { c.RzPageControl1->setCurrentIndex(1); });
    }
    void mostraLogArquivos() override {
        naJanela(controles_.janela, [c = controles_] { c.RzPageControl1->setCurrentIndex(0); });
    }

private:
    static void mostraProgresso(QProgressBar* barra, int posicao, int total) {
        barra->setMaximum(std::max(total, 1));
        barra->setValue(std::min(posicao, std::max(total, 1)));
    }
};

}  // namespace zovran::ui
