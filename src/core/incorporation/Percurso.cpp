#include "core/incorporation/Percurso.h"

#include "core/incorporation/Mapeamento.h"
#include "core/incorporation/Secoes.table.h"
#include "core/xmledit/Reconhecimento.h"
#include "platform/messages/MessageSink.h"
#include "platform/text/Decimal.h"

#include <QHash>

#include <exception>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace zovran::incorporation {

xmlsafe::RecordReaderLimits limitesPercurso() {
    xmlsafe::RecordReaderLimits l;
    l.maxDepth = 32;
    l.maxNodesPerRecord = 20000;
    l.maxTextPerRecord = 4 << 20;
    return l;
}

namespace {

using xmlsafe::XmlNode;

QString maiusculas(const QString& s) { return xmledit::upperAscii(s); }

bool listaCorrentes(const QString& nome) {
    return nome == QLatin1String("CONTASCORRENTES") || nome == QLatin1String("CONTASCORRENTES_14");
}

int inteiroDe(const db::Value& v, const QString& coluna) {
    if (v.isNull()) return 0;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok)
        throw ErroConversao(
            QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(v.toString(), coluna));
    return n;
}

struct Percurso {
    EstadoCarga& e;
    Ambiente& a;
    Destino& destino;

    // The trial-balance row being assembled, and the complete admitted rows of the file by
    // account: an account split in the file by its surplus indicator makes one row, summed.
    std::optional<Linha> balancete;
    std::vector<Linha> contas;
    QHash<QString, size_t> indiceContas;
    std::optional<QHash<QString, QString>> planoTce;

    // The check that stopped the walk, told once the rest of the file was read, and SITUACAO before it.
    QString parada;
    int situacaoAntes = 0;
    // Rows refused (table, line, text), reported once the file is known to be whole.
    std::vector<std::tuple<QString, int, QString>> recusadas;

    void legenda(const QString& texto) {
        if (a.legenda) a.legenda(texto);
    }

    // The stop procedure: nothing further examined; the check's box once the file was read.
    void para(const QString& mensagem) {
        parada = mensagem;
        situacaoAntes = e.SITUACAO;
        e.SITUACAO = 99;
    }

    // The file was read to its end: the wait window closed and the check's box.
    void mostraParada() {
        legenda(QString());
        msg::warning(parada);
    }

    void recusa(const QString& tabela, int linhaXml, const QString& texto) {
        ++e.ERROR;
        ++e.contagens[tabela].recusadas;
        recusadas.emplace_back(tabela, linhaXml, texto);
    }

    void relataRecusadas() {
        if (a.linhaRecusada)
            for (const auto& [tabela, linhaXml, texto] : recusadas) a.linhaRecusada(tabela, linhaXml, texto);
        recusadas.clear();
    }

    // Nothing of a file that is not whole counts: no row, no refusal, no stop.
    void descarta() {
        recusadas.clear();
        e.contagens.clear();
        e.ERROR = 0;
        if (e.SITUACAO == 99) e.SITUACAO = situacaoAntes;
    }

    // A row to write: counted as written until the database refuses it (recusadaPeloBanco).
    void grava(const Linha& linha) {
        destino.grava(linha);
        ++e.contagens[linha.tabela()].gravadas;
    }

    void recusadaPeloBanco(const QString& tabela, int linhaXml, const QString& texto) {
        --e.contagens[tabela].gravadas;
        recusa(tabela, linhaXml, texto);
    }

    // nome: the element's name, upper-cased.
    void cabecalho(const XmlNode& node, const QString& nome) {
        const QString texto = node.text();
        if (nome == QLatin1String("GEN:ANOEXERCICIO")) {
            legenda(QStringLiteral("Verificando Ano Exercício..."));
            e.EXERC = texto;
            const QString esperado = QString::number(e.anterior ? e.mexer() - 1 : e.mexer());
            if (e.tipo != TipoArquivo::Cadastros && texto != esperado)
                return para(QStringLiteral("Arquivo XML não é referente ao Exercício de ") + esperado +
                            QStringLiteral("!!!"));
        }
        if (nome == QLatin1String("GEN:MESEXERCICIO")) {
            legenda(QStringLiteral("Verificando Mês..."));
            bool ok = false;
            const int mes = texto.trimmed().toInt(&ok);
            if (!ok) throw ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(texto));
            if (mes != e.mes) return para(QStringLiteral("Arquivo XML não é referente ao Mês Selecionado!!!"));
        }
        if (nome == QLatin1String("GEN:TIPODOCUMENTO"))
            e.CONJUNTO = maiusculas(texto).contains(QLatin1String("CONJUNTO"));
        if (nome == QLatin1String("GEN:ENTIDADE")) {
            legenda(QStringLiteral("Verificando Entidade..."));
            bool ok = false;
            if (!e.CONJUNTO) {
                const QStringList empresas = a.empresasDoCodigo ? a.empresasDoCodigo(texto) : QStringList();
                if (empresas.isEmpty()) return para(QStringLiteral("Código da Entidade do Zovran não Encontrada!!!"));
                // Entities that share one court code all own its files.
                if (!empresas.contains(e.entidade.trimmed()))
                    return para(QStringLiteral("XML selecionado não pertence a Entidade selecionada!!!"));
                e.ENTIDADEZOVRAN = texto.trimmed().toInt(&ok);
            } else {
                e.ENTIDADEZOVRAN = a.codZovranDe ? a.codZovranDe(e.entidade.trimmed()) : 0;
            }
            e.ENTIDADETULK = e.entidade.trimmed().toInt(&ok);
        }
    }

    // The earlier load of the chosen entity, month and kind goes (APAGA_TABELA).
    void apaga() {
        if (a.apagaTabela) a.apagaTabela();
        e.SITUACAO = 2;
    }

    // A registers file's rows carry the file's own exercise, so its earlier load goes once the
    // header has given it (the header precedes the records); a file whose header gave none has
    // its earlier load go before its first record, and its rows carry no exercise.
    void apagaCadastros(bool exercicioLido) {
        if (!exercicioLido) e.EXERC.clear();
        apaga();
    }

    void registro(const Secao& s, const XmlNode& node) {
        if (s.legenda) legenda(QString::fromUtf8(s.legenda));
        e.TAGPAI = QString::fromLatin1(s.elemento);
        Linha linha(QString::fromLatin1(s.tabela), node.line);
        CARREGA_VALOR(node, e, a, destino, linha);
        linha.set(QStringLiteral("ENTIDADE_TULK"), e.ENTIDADETULK);
        if (s.parte == Parte::Cadastros) linha.set(QStringLiteral("ENTIDADE_ZOVRAN"), e.ENTIDADEZOVRAN);
        linha.set(QStringLiteral("MES"), e.MM());
        linha.set(QStringLiteral("EXERC"), e.EXERC);
        linha.set(QStringLiteral("CODIGO"), 0);
        // A joint file carries every entity's records: only the typed entity's are kept.
        if (s.parte == Parte::Correntes && e.CONJUNTO &&
            inteiroDe(linha.get(QStringLiteral("ENTIDADE_ZOVRAN")), QStringLiteral("ENTIDADE_ZOVRAN")) !=
                e.ENTIDADE_ZOVRAN_PADRAO) {
            ++e.contagens[linha.tabela()].descartadas;
            return;
        }
        grava(linha);
    }

    // The court chart of the trial-balance admission, read once per load.
    const QHash<QString, QString>& plano() {
        if (!planoTce) planoTce = a.planoTce ? a.planoTce() : QHash<QString, QString>();
        return *planoTce;
    }

    bool admite(const Linha& linha) {
        const int mexer = e.mexer();
        const bool mesmaEntidade = e.ENTIDADEZOVRAN == e.ENTIDADE_ZOVRAN_PADRAO;
        if (mexer == 2012 || mexer == 2013) {
            if (!e.anterior) return mesmaEntidade;
            const auto it = plano().constFind(linha.texto(QStringLiteral("BALCO_ANTERIOR")));
            bool lanca = it != plano().constEnd() && it.value() != QLatin1String("S");
            if (linha.get(QStringLiteral("SALDO_FINAL")).toDecimal().isZero()) lanca = false;
            return lanca && mesmaEntidade;
        }
        if (!mesmaEntidade) return false;
        // Outside the previous-year mode the row has no previous-plan account: it is admitted.
        if (!e.anterior) return true;
        const auto it = plano().constFind(linha.texto(QStringLiteral("BALCO_ANTERIOR")));
        return it == plano().constEnd() || it.value() != QLatin1String("S");
    }

    void soma(Linha& destinoLinha, const Linha& linha, const char* coluna) {
        const QString c = QString::fromLatin1(coluna);
        destinoLinha.set(c, destinoLinha.get(c).toDecimal() + linha.get(c).toDecimal());
    }

    void lancaBalancete(Linha linha) {
        linha.set(QStringLiteral("UG"), e.ENTIDADETULK);
        const int mexer = e.mexer();
        linha.set(QStringLiteral("MES"), e.anterior ? (mexer == 2012 || mexer == 2013 ? -888 : -1) : e.mes);
        linha.set(QStringLiteral("ISF"), QStringLiteral("-"));
        for (const auto& [coluna, natureza] : {std::pair{"SALDO_INICIAL", e.NATI}, std::pair{"SALDO_FINAL", e.NATF}}) {
            const QString c = QString::fromLatin1(coluna);
            const Decimal v = linha.get(c).toDecimal();
            if (natureza == QLatin1String("C") && !v.isZero()) linha.set(c, -v);
        }
        const QString conta = linha.texto(QStringLiteral("BALCO"));
        const auto it = indiceContas.constFind(conta);
        if (it == indiceContas.constEnd()) {
            indiceContas.insert(conta, contas.size());
            contas.push_back(std::move(linha));
            return;
        }
        Linha& soma_ = contas[*it];
        for (const char* c : {"SALDO_INICIAL", "DEBIT", "CREDI", "SALDO_FINAL"}) soma(soma_, linha, c);
    }

    // A MovimentoMensal whose row never became complete cannot be loaded.
    void fechaBalancete() {
        if (!balancete) return;
        const Linha linha = std::move(*balancete);
        balancete.reset();
        recusa(linha.tabela(), linha.linhaXml(),
               QStringLiteral("Movimento Mensal incompleto: falta ") +
                   faltamNoBalancete(e, linha).join(QStringLiteral(", ")));
    }

    void movimento(const XmlNode& node) {
        if (e.GRAVAR) {
            legenda(QStringLiteral("Movimento Mensal..."));
            e.NATI.clear();
            e.NATF.clear();
            e.TAGMASTER = QStringLiteral("MOVIMENTOMENSAL");
            e.TAGPAI = QStringLiteral("MOVIMENTOMENSAL");
            balancete.emplace(QStringLiteral("CONPLA_TCE_MES"), node.parent ? node.parent->line : node.line);
        }
        CARREGA_VALOR(node, e, a, destino, *balancete);
        if (!e.GRAVAR) return;
        Linha linha = std::move(*balancete);
        balancete.reset();
        e.LANCA = admite(linha);
        if (e.LANCA)
            lancaBalancete(std::move(linha));
        else
            ++e.contagens[linha.tabela()].descartadas;
    }

    // pai: the parent's name, upper-cased (each name is upper-cased once, as its element is visited).
    void visita(const XmlNode& node, bool desce, const QString& pai) {
        if (!node.isElement()) return;
        const QString& nome = node.upperName;
        if (e.SITUACAO == 0) {
            legenda(QStringLiteral("Verificando Arquivo..."));
            if (!raizDoTipo(e.tipo, nome))
                return para(QStringLiteral("Arquivo XML não é referente ao Arquivo Selecionado!!!"));
            e.SITUACAO = 1;
        }
        const bool textoSo = node.isTextElement();
        if (textoSo) {
            cabecalho(node, nome);
            if (e.SITUACAO == 99) return;
            if (e.SITUACAO == 1 && e.tipo == TipoArquivo::Cadastros && nome == QLatin1String("GEN:ANOEXERCICIO"))
                apagaCadastros(true);
        } else if (e.SITUACAO == 1) {
            if (e.tipo != TipoArquivo::Cadastros)
                apaga();
            else if (nome == QLatin1String("LISTACADASTROS") || pai == QLatin1String("LISTACADASTROS"))
                apagaCadastros(false);
        }
        if (!textoSo && pai == QLatin1String("LISTACADASTROS")) {
            e.TAGMASTER = QStringLiteral("LISTACADASTROS");
            if (const Secao* s = secaoDe(Parte::Cadastros, nome)) registro(*s, node);
        }
        // Each MovimentoMensal starts a row of its own.
        const bool movimentoMensal = !textoSo && nome == QLatin1String("MOVIMENTOMENSAL");
        if (movimentoMensal) {
            fechaBalancete();
            e.GRAVAR = true;
        }
        if (!textoSo && pai == QLatin1String("MOVIMENTOMENSAL")) movimento(node);
        if (listaCorrentes(pai)) {
            e.TAGMASTER = QStringLiteral("CONTASCORRENTES");
            QString kind = nome;
            if (kind.endsWith(QLatin1String("_14"))) kind.chop(3);
            if (const Secao* s = secaoDe(Parte::Correntes, kind)) registro(*s, node);
        }
        if (desce && e.SITUACAO != 99)
            for (const auto& filho : node.children) {
                visita(*filho, true, nome);
                if (e.SITUACAO == 99) return;
            }
        if (movimentoMensal) {
            fechaBalancete();
            e.GRAVAR = true;
        }
    }

    void termina() {
        fechaBalancete();
        for (const Linha& linha : contas) grava(linha);
    }
};

bool container(const QString& nome, int profundidade) {
    if (profundidade == 0) return true;
    const QString n = maiusculas(nome);
    return profundidade == 1 && (n == QLatin1String("LISTACADASTROS") || listaCorrentes(n));
}

// The reader's reason with its line.
QString textoDoErro(const xmlsafe::ValidationResult& resultado) {
    const xmlsafe::ValidationError erro = resultado.firstError();
    QString texto = erro.message.isEmpty() ? QStringLiteral("Arquivo XML ilegível") : erro.message;
    if (erro.line > 0) texto += QStringLiteral(" (linha %1)").arg(erro.line);
    return texto;
}

}  // namespace

void PERCORRE_XML(const QString& copia, EstadoCarga& estado, Ambiente& ambiente, Destino& destino,
                  const xmlsafe::Schema* esquema) {
    using Event = xmlsafe::RecordReader::Event;
    xmlsafe::RecordReader leitor(copia, container, limitesPercurso(), esquema);
    Percurso p{estado, ambiente, destino, {}, {}, {}, {}, {}, 0, {}};
    // What the walk met, raised once the file was read to its end.
    std::exception_ptr falha;
    destino.recusada = [&p](const QString& tabela, int linhaXml, const QString& texto) {
        p.recusadaPeloBanco(tabela, linhaXml, texto);
    };
    struct Solta {
        Destino& d;
        ~Solta() { d.recusada = nullptr; }
    } solta{destino};
    // The rows taken are written, before what was refused is told.
    const auto escreve = [&] {
        try {
            destino.escreve();
        } catch (...) {
            if (!falha) falha = std::current_exception();
        }
    };
    const auto visita = [&](const xmlsafe::XmlNode& node, bool desce) {
        try {
            p.visita(node, desce, node.parent ? node.parent->upperName : QString());
        } catch (...) {
            falha = std::current_exception();
        }
    };
    Event fim = Event::End;
    for (;;) {
        const Event ev = leitor.next();
        if (ev == Event::StartContainer)
            visita(leitor.container(), false);
        else if (ev == Event::Record)
            visita(leitor.record(), true);
        else if (ev != Event::EndContainer) {
            fim = ev;
            break;
        }
        // The walk is over: the rest of the file is only checked.
        if (falha || estado.SITUACAO == 99) {
            fim = leitor.skipToEnd();
            break;
        }
    }
    if (fim == Event::Error) {
        const QString texto = textoDoErro(leitor.result());
        if (leitor.limitExceeded()) {
            // A file beyond the walk's limits (met before anything stopped the walk).
            escreve();
            p.relataRecusadas();
            throw std::runtime_error(texto.toStdString());
        }
        p.descarta();
        throw ArquivoInvalido(leitor.result(), texto);
    }
    if (!falha && estado.SITUACAO != 99) {
        try {
            p.termina();
        } catch (...) {
            falha = std::current_exception();
        }
    }
    escreve();
    p.relataRecusadas();
    if (falha) std::rethrow_exception(falha);
    if (estado.SITUACAO == 99) p.mostraParada();
}

}  // namespace zovran::incorporation
