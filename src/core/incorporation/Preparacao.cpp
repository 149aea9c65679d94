#include "core/incorporation/Preparacao.h"

#include "core/xmledit/ErroXml.h"
#include "platform/files/CheckedFile.h"
#include "platform/messages/MessageSink.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zovran::incorporation {

namespace {

// ---------------------------------------------------------------------------------------------
// Byte filters of the copy. The file is streamed through them piece by piece, so a file of any
// size is prepared with bounded memory; each filter hands on what it can decide and keeps the few
// bytes it cannot decide yet. They edit ASCII bytes only.

class Filtro {
public:
    virtual ~Filtro() = default;
    virtual void entra(QByteArrayView pedaco, QByteArray& saida) = 0;
    virtual void fim(QByteArray& saida) = 0;
};

// The line break of a file: its first one; CRLF (the system's) when the text has none.
QByteArray quebraDe(QByteArrayView texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\n') return QByteArrayLiteral("\n");
        if (texto[i] == '\r')
            return i + 1 < texto.size() && texto[i + 1] != '\n' ? QByteArrayLiteral("\r") : QByteArrayLiteral("\r\n");
    }
    return QByteArrayLiteral("\r\n");
}

// The court's standard start tags, by the marker that finds the document element's start tag.
struct Padrao {
    const char* marca;    // searched as written
    bool fechamentos;     // the root has "_13" / "_14" forms
    const char* ns;       // path of the default namespace
    const char* cadc;     // path of the cadc prefix; null: not declared
    const char* pasta;    // schema sub-folder of the location
    const char* prefixo;  // layout prefix of the schema file
};
const Padrao kPadroes[] = {
    {"<BalanceteContabilGeral", true, "dadoscontabeis", "cadcontabeis", "dadoscontabeis", "ZOVRAN_CONTASCONTABEIS_"},
    {"<DetalheMovimentoMensal", true, "dadoscontabeis", "cadastroscontabeis", "dadoscontabeis",
     "ZOVRAN_CONTASCORRENTES_"},
    {"<CadastrosContabeis", false, "cadastroscontabeis", nullptr, "cadcontabeis", "ZOVRAN_CADASTROSCONTABEIS_"},
};
constexpr qsizetype kMaiorMarca = 23;     // "<BalanceteContabilGeral"
constexpr qsizetype kMaiorTag = 1 << 20;  // a start tag longer than this is left alone

// The standard start tag, one attribute per line; fecho is ">" or "/>".
QByteArray tagPadrao(const Padrao& p, const QByteArray& sufixo, const QByteArray& base, int ano,
                     const QByteArray& quebra, const QByteArray& fecho) {
    const QByteArray ns = base + "/zovran/xml/";
    const int anoXsd = sufixo == "_14" ? ano - 1 : ano;
    const QByteArray local = QByteArray("../") + p.pasta + '/' + p.prefixo +
                             (sufixo.isEmpty() ? QByteArray() : sufixo.mid(1) + '_') + QByteArray::number(anoXsd) +
                             "_A.XSD";
    QByteArray t = QByteArray(p.marca) + sufixo + " xmlns=\"" + ns + p.ns + '"';
    t += quebra + "  xmlns:aux=\"" + ns + "auxiliar\"";
    if (p.cadc) t += quebra + "  xmlns:cadc=\"" + ns + p.cadc + '"';
    t += quebra + "  xmlns:gen=\"" + ns + "generico\"";
    t += quebra + "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    t += quebra + "  xsi:schemaLocation=\"" + ns + p.ns + ' ' + local + '"' + fecho;
    return t;
}

// The end of a start tag that opens at inicio: the index of its ">" (outside quoted values), or -1
// when the text ends first.
qsizetype fimDaTag(QByteArrayView t, qsizetype inicio) {
    char aspa = 0;
    for (qsizetype i = inicio; i < t.size(); ++i) {
        const char c = t[i];
        if (aspa) {
            if (c == aspa) aspa = 0;
        } else if (c == '"' || c == '\'') {
            aspa = c;
        } else if (c == '>') {
            return i;
        }
    }
    return -1;
}

// The document element's start tag replaced by the standard one: the first marker in the text
// (a month-13 or month-14 root keeps its suffix), from the marker up to the tag's own ">".
class TrocaTopo : public Filtro {
public:
    TrocaTopo(QByteArray base, int ano, QByteArray quebra)
        : base_(std::move(base)), ano_(ano), quebra_(std::move(quebra)) {}
    bool trocou() const { return trocou_; }

    void entra(QByteArrayView pedaco, QByteArray& saida) override {
        if (feito_) {
            saida += pedaco;
            return;
        }
        pendente_ += pedaco;
        const QByteArray& t = pendente_;
        qsizetype at = -1;
        const Padrao* achado = nullptr;
        for (const Padrao& p : kPadroes) {
            const qsizetype i = t.indexOf(p.marca);
            if (i >= 0 && (at < 0 || i < at)) {
                at = i;
                achado = &p;
            }
        }
        if (!achado) {
            const qsizetype fica = std::min(t.size(), kMaiorMarca - 1);
            saida += QByteArrayView(t).first(t.size() - fica);
            pendente_ = t.right(fica);
            return;
        }
        const qsizetype fim = fimDaTag(t, at);
        if (fim < 0) {
            if (t.size() - at > kMaiorTag) {  // not a start tag this program can read: left as it is
                feito_ = true;
                saida += t;
                pendente_.clear();
                return;
            }
            saida += QByteArrayView(t).first(at);
            pendente_ = t.mid(at);
            return;
        }
        const qsizetype depois = at + qsizetype(qstrlen(achado->marca));
        QByteArray sufixo;
        if (achado->fechamentos)
            for (const char* s : {"_13", "_14"})
                if (QByteArrayView(t).sliced(depois).startsWith(s)) sufixo = s;
        const QByteArray fecho = fim > at && t[fim - 1] == '/' ? QByteArrayLiteral("/>") : QByteArrayLiteral(">");
        saida += QByteArrayView(t).first(at);
        saida += tagPadrao(*achado, sufixo, base_, ano_, quebra_, fecho);
        saida += QByteArrayView(t).sliced(fim + 1);
        pendente_.clear();
        feito_ = trocou_ = true;
    }

    void fim(QByteArray& saida) override {
        saida += pendente_;
        pendente_.clear();
    }

private:
    QByteArray base_;
    int ano_;
    QByteArray quebra_;
    QByteArray pendente_;
    bool feito_ = false;
    bool trocou_ = false;
};

// Every "><" split by a line break.
class DivideTags : public Filtro {
public:
    explicit DivideTags(QByteArray quebra) : quebra_(std::move(quebra)) {}

    void entra(QByteArrayView pedaco, QByteArray& saida) override {
        if (pedaco.isEmpty()) return;
        if (ultimo_ == '>' && pedaco.front() == '<') saida += quebra_;
        qsizetype de = 0;
        for (qsizetype i = pedaco.indexOf("><"); i >= 0; i = pedaco.indexOf("><", i + 1)) {
            saida += pedaco.sliced(de, i + 1 - de);
            saida += quebra_;
            de = i + 1;
        }
        saida += pedaco.sliced(de);
        ultimo_ = pedaco.back();
    }
    void fim(QByteArray&) override {}

private:
    QByteArray quebra_;
    char ultimo_ = 0;
};

bool inicioDeNome(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || u >= 0x80;
}
bool parteDeNome(char c) { return inicioDeNome(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool hexa(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Empty default-namespace declarations removed; an "&" that starts no reference becomes "E".
class Limpa : public Filtro {
public:
    void entra(QByteArrayView pedaco, QByteArray& saida) override {
        pendente_ += pedaco;
        processa(saida, false);
    }
    void fim(QByteArray& saida) override { processa(saida, true); }

private:
    static constexpr QByteArrayView kVazio{" xmlns=\"\""};
    static constexpr qsizetype kMaiorReferencia = 256;

    enum class Ref { Sim, Nao, Incompleta };
    // Whether the "&" at i starts a reference: &name; &#digits; &#xhex;
    static Ref referencia(QByteArrayView t, qsizetype i, bool final) {
        qsizetype j = i + 1;
        const auto acabou = [&] {
            return !final && j >= t.size() && j - i < kMaiorReferencia ? Ref::Incompleta : Ref::Nao;
        };
        if (j >= t.size()) return acabou();
        if (t[j] == '#') {
            ++j;
            bool hex = false;
            if (j < t.size() && t[j] == 'x') {
                hex = true;
                ++j;
            }
            const qsizetype digitos = j;
            while (j < t.size() && j - i < kMaiorReferencia && (hex ? hexa(t[j]) : (t[j] >= '0' && t[j] <= '9'))) ++j;
            if (j >= t.size()) return acabou();
            return j > digitos && t[j] == ';' ? Ref::Sim : Ref::Nao;
        }
        if (!inicioDeNome(t[j])) return Ref::Nao;
        while (j < t.size() && j - i < kMaiorReferencia && parteDeNome(t[j])) ++j;
        if (j >= t.size()) return acabou();
        return t[j] == ';' ? Ref::Sim : Ref::Nao;
    }

    void processa(QByteArray& saida, bool final) {
        const QByteArray t = std::move(pendente_);
        pendente_.clear();
        const qsizetype limite = final ? t.size() : std::max<qsizetype>(0, t.size() - (kVazio.size() - 1));
        qsizetype de = 0;
        qsizetype amp = t.indexOf('&');
        qsizetype vazio = t.indexOf(kVazio);
        while (true) {
            const qsizetype i = amp < 0 ? vazio : (vazio < 0 ? amp : std::min(amp, vazio));
            if (i < 0 || i >= limite) break;
            saida += QByteArrayView(t).sliced(de, i - de);
            if (i == vazio) {
                de = i + kVazio.size();
                vazio = t.indexOf(kVazio, de);
                if (amp >= 0 && amp < de) amp = t.indexOf('&', de);
                continue;
            }
            const Ref r = referencia(t, i, final);
            if (r == Ref::Incompleta) {
                pendente_ = t.mid(i);
                return;
            }
            saida += r == Ref::Sim ? '&' : 'E';
            de = i + 1;
            amp = t.indexOf('&', de);
        }
        const qsizetype ate = std::max(de, limite);
        saida += QByteArrayView(t).sliced(de, ate - de);
        pendente_ = t.mid(ate);
    }

    QByteArray pendente_;
};

// Runs a piece through a chain of filters.
void passa(const std::vector<Filtro*>& cadeia, QByteArrayView pedaco, QByteArray& saida, bool final) {
    QByteArray atual(pedaco.data(), pedaco.size());
    for (Filtro* f : cadeia) {
        QByteArray proximo;
        f->entra(atual, proximo);
        if (final) f->fim(proximo);
        atual = std::move(proximo);
    }
    saida += atual;
}

QByteArray base(const QString& enderecoTribunal) {
    QByteArray b = enderecoTribunal.trimmed().toUtf8();
    while (b.endsWith('/')) b.chop(1);
    return b;
}

}  // namespace

QByteArray ALTERA_TOPO_XML(const QByteArray& bytes, const QString& enderecoTribunal, int anoCorrente) {
    const QByteArray quebra = quebraDe(bytes);
    TrocaTopo topo(base(enderecoTribunal), anoCorrente, quebra);
    DivideTags divide(quebra);
    QByteArray saida;
    passa({&topo, &divide}, bytes, saida, true);
    return saida;
}

QByteArray LIMPA_ARQUIVO(const QByteArray& bytes) {
    Limpa limpa;
    QByteArray saida;
    passa({&limpa}, bytes, saida, true);
    return saida;
}

bool arquivoDoSistema(const QByteArray& bytes) {
    // Lines end at CR LF, LF or CR; the fourth line must exist.
    qsizetype inicio = 0;
    for (int linha = 0; linha < 3; ++linha) {
        qsizetype i = inicio;
        while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') ++i;
        if (i >= bytes.size()) return false;
        inicio = i + (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1);
    }
    if (inicio >= bytes.size()) return false;
    qsizetype fim = inicio;
    while (fim < bytes.size() && bytes[fim] != '\n' && bytes[fim] != '\r') ++fim;
    return QByteArrayView(bytes).sliced(inicio, fim - inicio).contains("BARVENTA");
}

namespace {

const QString kPrefixoCopia = QStringLiteral("zovran-incorporacao-");

// A process of that id runs (one of another user that may not be signalled runs too).
bool processoVivo(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

// Opens a regular file for reading without ever blocking on it (a FIFO opened for reading waits
// for a writer), and checks the opened file itself, so that what is checked is what is read.
bool abreArquivoComum(const QString& caminho, QFile& arquivo, QString* erro) {
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *erro = QStringLiteral("Não foi possível ler o arquivo ") + caminho + QStringLiteral(": ") +
                QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *erro = mensagemArquivoNaoComum(caminho);
        return false;
    }
    if (!arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *erro =
            QStringLiteral("Não foi possível ler o arquivo ") + caminho + QStringLiteral(": ") + arquivo.errorString();
        return false;
    }
    return true;
}

}  // namespace

QString mensagemArquivoNaoComum(const QString& caminho) {
    return QStringLiteral(
               "O caminho escolhido não é um arquivo comum (é uma pasta, um dispositivo ou um canal) e não "
               "é lido: ") +
           caminho;
}

int removeCopiasAbandonadas(const QString& pastaTemporaria) {
    const qint64 proprio = QCoreApplication::applicationPid();
    int removidas = 0;
    const QFileInfoList pastas =
        QDir(pastaTemporaria)
            .entryInfoList({kPrefixoCopia + QLatin1Char('*')}, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo& pasta : pastas) {
        const QString resto = pasta.fileName().mid(kPrefixoCopia.size());
        const qsizetype traco = resto.indexOf(QLatin1Char('-'));
        bool ok = false;
        const qint64 pid = traco > 0 ? resto.left(traco).toLongLong(&ok) : 0;
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == proprio || processoVivo(pid)) continue;
        if (QDir(pasta.absoluteFilePath()).removeRecursively()) ++removidas;
    }
    return removidas;
}

CopiaArquivo::CopiaArquivo()
    : pasta_(QDir(QDir::tempPath())
                 .filePath(kPrefixoCopia + QString::number(QCoreApplication::applicationPid()) +
                           QStringLiteral("-XXXXXX"))) {}

std::unique_ptr<CopiaArquivo> CopiaArquivo::prepara(const QString& original, const QString& enderecoTribunal,
                                                    int anoCorrente, QString* erro) {
    const auto falha = [erro](const QString& texto) {
        if (erro) *erro = texto;
        return std::unique_ptr<CopiaArquivo>();
    };
    removeCopiasAbandonadas(QDir::tempPath());
    QFile entrada;
    QString motivo;
    if (!abreArquivoComum(original, entrada, &motivo)) return falha(motivo);
    std::unique_ptr<CopiaArquivo> c(new CopiaArquivo);
    if (!c->pasta_.isValid())
        return falha(QStringLiteral("Não foi possível criar a pasta temporária: ") + c->pasta_.errorString());
    c->original_ = original;
    c->caminho_ = c->pasta_.filePath(QFileInfo(original).fileName());
    files::CheckedFile copia(c->caminho_);  // a failed write tells the system's reason (a full disk)
    if (!copia.open(QIODevice::WriteOnly))
        return falha(QStringLiteral("Não foi possível gravar a cópia do arquivo ") + original + QStringLiteral(": ") +
                     copia.errorString());

    // The first piece decides: the system's banner on its fourth line, and the file's line break.
    constexpr qint64 kPedaco = 1 << 20;
    QByteArray pedaco = entrada.read(kPedaco);
    const bool doSistema = arquivoDoSistema(pedaco);
    const QByteArray quebra = quebraDe(pedaco);
    TrocaTopo topo(base(enderecoTribunal), anoCorrente, quebra);
    DivideTags divide(quebra);
    Limpa limpa;
    std::vector<Filtro*> cadeia;
    if (!doSistema) cadeia = {&topo, &divide};
    cadeia.push_back(&limpa);

    QByteArray saida;
    while (true) {
        const bool final = entrada.atEnd();
        saida.clear();
        passa(cadeia, pedaco, saida, final);
        if (copia.write(saida) != saida.size())
            return falha(QStringLiteral("Não foi possível gravar a cópia do arquivo ") + original +
                         QStringLiteral(": ") + copia.errorString());
        if (final) break;
        pedaco = entrada.read(kPedaco);
        if (pedaco.isEmpty() && entrada.error() != QFileDevice::NoError)
            return falha(QStringLiteral("Não foi possível ler o arquivo ") + original + QStringLiteral(": ") +
                         entrada.errorString());
    }
    if (!copia.flush())
        return falha(QStringLiteral("Não foi possível gravar a cópia do arquivo ") + original + QStringLiteral(": ") +
                     copia.errorString());
    c->normalizada_ = topo.trocou();
    return c;
}

namespace {

// The accepted document elements (upper-cased) of each kind and the schema of each.
struct RaizAceita {
    TipoArquivo tipo;
    const char* raiz;      // upper case, as the walk compares it
    const char* pasta;     // sub-folder of the schema folder
    const char* variavel;  // layout name of the exercise
    const char* anterior;  // previous-year mode: layout prefix + (mexer - 1) + "_A"; null: the same name
};
const RaizAceita kRaizes[] = {
    {TipoArquivo::Cadastros, "CADASTROSCONTABEIS", "cadcontabeis", "LAYOUT_CADASTROSCONTABEIS", nullptr},
    {TipoArquivo::Contabeis, "BALANCETECONTABILGERAL", "dadoscontabeis", "LAYOUT_CONTASCONTABEIS", nullptr},
    {TipoArquivo::Contabeis, "BALANCETECONTABILGERAL_13", "dadoscontabeis", "LAYOUT_CONTASCONTABEIS_13",
     "ZOVRAN_CONTASCONTABEIS_13_"},
    {TipoArquivo::Contabeis, "BALANCETECONTABILGERAL_14", "dadoscontabeis", "LAYOUT_CONTASCONTABEIS_14",
     "ZOVRAN_CONTASCONTABEIS_14_"},
    {TipoArquivo::Correntes, "DETALHEMOVIMENTOMENSAL", "dadoscontabeis", "LAYOUT_CONTASCORRENTES",
     "ZOVRAN_CONTASCORRENTES_"},
    {TipoArquivo::Correntes, "DETALHEMOVIMENTOMENSAL_13", "dadoscontabeis", "LAYOUT_CONTASCORRENTES_13",
     "ZOVRAN_CONTASCORRENTES_13_"},
    {TipoArquivo::Correntes, "DETALHEMOVIMENTOMENSAL_14", "dadoscontabeis", "LAYOUT_CONTASCORRENTES_14",
     "ZOVRAN_CONTASCORRENTES_14_"},
};

}  // namespace

bool raizDoTipo(TipoArquivo tipo, const QString& raiz) {
    for (const RaizAceita& r : kRaizes)
        if (r.tipo == tipo && raiz == QLatin1String(r.raiz)) return true;
    return false;
}

namespace {

// The wait window for the length of a step.
class Aguarde {
public:
    Aguarde(const std::function<void(const QString&)>& fn, const QString& legenda) : fn_(fn) {
        if (fn_) fn_(legenda);
    }
    ~Aguarde() {
        if (fn_) fn_(QString());
    }
    Aguarde(const Aguarde&) = delete;
    Aguarde& operator=(const Aguarde&) = delete;

private:
    const std::function<void(const QString&)>& fn_;
};

}  // namespace

Validacao recusaArquivoInvalido(const QString& copia, xmlsafe::ValidationResult v) {
    // A DOCTYPE stops the tree parse at its start (the subset is never read): that parse names the
    // DOCTYPE's own line, where the streaming reader reports the line after it.
    if (v.doctypeRefused) xmlsafe::parseFileSafe(copia, &v);
    const xmlsafe::ValidationError e = v.firstError();
    msg::warning(xmledit::mensagemArquivoInvalido(e, xmledit::trechoDoArquivo(copia, e.line, e.column)));
    return Validacao::Invalido;
}

EscolhaEsquema escolheEsquema(const QString& copia, TipoArquivo tipo, const QString& pastaXsd,
                              const xmledit::LayoutNames& nomes, bool anterior, int mexer) {
    EscolhaEsquema e;
    const xmlsafe::RootElement raiz = xmlsafe::readRootElement(copia);
    if (!raiz.found) return e;
    e.raiz = raiz.localName;
    const QString nome = xmledit::upperAscii(raiz.localName);
    e.estado = EscolhaEsquema::OutraRaiz;
    for (const RaizAceita& r : kRaizes) {
        if (r.tipo != tipo || nome != QLatin1String(r.raiz)) continue;
        const QString layout = anterior && r.anterior
                                   ? QString::fromLatin1(r.anterior) + QString::number(mexer - 1) + QStringLiteral("_A")
                                   : nomes.value(QString::fromLatin1(r.variavel));
        const QString arquivo = layout + QStringLiteral(".XSD");
        const QString achado = xmledit::findSchemaFile(pastaXsd, QString::fromLatin1(r.pasta), arquivo);
        e.estado = EscolhaEsquema::Escolhido;
        e.encontrado = !achado.isEmpty();
        e.caminho =
            e.encontrado ? achado : QDir(QDir(pastaXsd).filePath(QString::fromLatin1(r.pasta))).filePath(arquivo);
        break;
    }
    return e;
}

Validacao esquemaDaCopia(const CopiaArquivo& copia, const PedidoValidacao& pedido,
                         std::shared_ptr<const xmlsafe::Schema>* esquema) {
    const QString& arquivo = copia.caminho();
    if (!QFileInfo(arquivo).isFile()) {
        msg::warning(QStringLiteral("Arquivo Xml não Encontrado!"));
        return Validacao::Invalido;
    }

    EscolhaEsquema escolha;
    {
        Aguarde w(pedido.aguarde, QStringLiteral("Carregando Arquivo..."));
        escolha = escolheEsquema(arquivo, pedido.tipo, pedido.pastaXsd, pedido.nomes, pedido.anterior, pedido.mexer);
    }
    if (escolha.estado == EscolhaEsquema::SemRaiz)  // not well formed before its root, or a DOCTYPE
        return recusaArquivoInvalido(arquivo, xmlsafe::checkWellFormed(arquivo));
    if (escolha.estado == EscolhaEsquema::OutraRaiz) {
        msg::warning(QStringLiteral("Arquivo XML não é referente ao Arquivo Selecionado!!!"));
        return Validacao::OutroArquivo;
    }

    QString caminho = escolha.caminho;
    QString permitida = pedido.pastaXsd;
    if (!escolha.encontrado) {
        msg::warning(QStringLiteral("Localize o arquivo ") + escolha.caminho);
        caminho = pedido.localizaXsd ? pedido.localizaXsd() : QString();
        if (caminho.isEmpty()) return Validacao::Invalido;
        permitida = xmledit::allowedFolderOfPicked(caminho, pedido.pastaXsd);
    }
    QString erro;
    std::shared_ptr<const xmlsafe::Schema> schema = xmlsafe::Schema::load(caminho, permitida, &erro);
    if (!schema) {
        msg::error(erro, QStringLiteral("Atenção"));
        return Validacao::Invalido;
    }
    *esquema = std::move(schema);
    return Validacao::Valido;
}

Validacao Valida_xml(const CopiaArquivo& copia, const PedidoValidacao& pedido) {
    std::shared_ptr<const xmlsafe::Schema> schema;
    if (const Validacao v = esquemaDaCopia(copia, pedido, &schema); v != Validacao::Valido) return v;
    xmlsafe::ValidationResult v;
    {
        Aguarde w(pedido.aguarde, QStringLiteral("Validando..."));
        v = xmlsafe::validateFile(copia.caminho(), *schema);
    }
    return v.ok() ? Validacao::Valido : recusaArquivoInvalido(copia.caminho(), std::move(v));
}

}  // namespace zovran::incorporation
