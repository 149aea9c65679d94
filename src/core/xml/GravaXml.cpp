#include "core/xml/GravaXml.h"

#include "platform/text/Caminho.h"
#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#ifndef ZOVRAN_PROGRAM_VERSION
#define ZOVRAN_PROGRAM_VERSION "0.0.0.0"
#endif

namespace zovran::xml {

FileCreateError::FileCreateError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

const std::array<QString, 34>& nomesRegistrosContasCorrentes() {
    static const std::array<QString, 34> names = {
        "DisponibilidadeFinanceira", "DomicilioBancario", "CredorFornecedor", "IdentificadorReceitas",
        "ReceitaArrecadar", "PrevisaoReceitaOrcamentaria", "DotacaoOrcamentaria",
        "AlteracaoDotacaoOrcamentaria", "EmissaoEmpenho", "ReforcoEmpenho", "AnulacaoEmpenho",
        "CronogramaDesembolsoMensal", "VencimentoEmpenho", "InscricaoRPNaoProcessado", "PagamentoEmpenho",
        "CancelamentoRP", "ArrecadacaoDiaria", "ConcessaoAdiantamentos", "UtilizadoAdiantamentos",
        "DevolucaoAdiantamentos", "ConcessaoConvenios", "RecebimentoConvenios", "QuitacaoConvenios",
        "Contratos", "PreEmpenho", "DotacaoUtilizada", "EmpenhoEmitido", "LiquidacaoEmpenho",
        "OrgaoRecebedor", "TransferenciaPrevidenciaria", "OrgaoConcessor",
        "CronogramaTransferenciasFinanceiras", "CronogramaTransferenciasPrevidenciarias",
        "AntecipacaoReceitaOrcamentaria",
    };
    return names;
}

QString VERSAO_PROGRAMA(const QString& prefix) {
    QStringList parts = QString::fromLatin1(ZOVRAN_PROGRAM_VERSION).split(u'.');
    QStringList numbers;
    for (int i = 0; i < 4; ++i) numbers << QString::number(i < parts.size() ? parts[i].toUInt() : 0u);
    const QString version = numbers.join(u'.');
    if (prefix.trimmed().isEmpty()) return version;
    return prefix + QStringLiteral(" (") + version + u')';
}

bool VERIFICA_DIRETORIO(const QString& folder, bool create) {
    if (folder.isEmpty()) return false;
    const QString pasta = text::caminhoSistema(folder);
    if (QFileInfo(pasta).isDir()) return true;
    if (!create) return false;
    QDir().mkpath(pasta);
    return QFileInfo(pasta).isDir();
}

QStringList bannerLines() {
    const QString stars = QStringLiteral("<!--***************************************************-->");
    return {
        QString(),
        stars,
        QStringLiteral("<!--*    BARVENTA Sociedade Civil Ltda. - Software    *-->"),
        QStringLiteral("<!--*     PLATAFORMA TULK DE GESTAO FISCAL MUNICIPAL  *-->"),
        QStringLiteral("<!--*      T.U.L.K.-GERADOR XML VERSAO(") + VERSAO_PROGRAMA() + QStringLiteral(")    *-->"),
        stars,
        QString(),
    };
}

namespace {

std::function<void(const QString&)>& hookRef() {
    static std::function<void(const QString&)> hook;
    return hook;
}

const QString kDecl = QStringLiteral("<?xml version=\"1.0\"?>");
const QString kDeclEnc = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
const QString kEmptyNs = QStringLiteral(" xmlns=\"\"");
const QString kConciliacoes = QStringLiteral("/zovran/xml/conciliacoes \"");
const QString kBalancos = QStringLiteral("/zovran/xml/balancos \"");
const QString kBalancete = QStringLiteral("BalanceteContabilGeral");
const QString kDetalhe = QStringLiteral("DetalheMovimentoMensal");
const QString kContasCorrentes = QStringLiteral("ContasCorrentes");

// The bytes made so far: the array is kept at least as large as the bytes it holds, so that a line
// is written into room reserved once instead of resizing the array for every line.
struct Bytes {
    QByteArray data;
    qsizetype size = 0;

    // Room for `extra` more bytes; returns where they go.
    char* reserve(qsizetype extra) {
        if (data.size() - size < extra) data.resize(std::max(size + extra, data.size() * 2));
        return data.data() + size;
    }
    void append(const QByteArray& b) {
        std::memcpy(reserve(b.size()), b.constData(), size_t(b.size()));
        size += b.size();
    }
};

// Turns the lines into bytes, one pass per line; keeps the element nesting across lines so that
// the final-closing suffix goes to the contas-correntes container and its direct record children
// only (a child of a record whose name is also a record name keeps its name).
class LineWriter {
public:
    LineWriter(Bytes& out, const QString& suffix)
        : out_(out),
          rootSuffix_(!suffix.trimmed().isEmpty()),
          closing14_(suffix == QStringLiteral("_14")),
          suffix_(text::encodeCp1252(suffix)) {}

    void line(QStringView s) {
        const QChar* p = s.data();
        const qsizetype n = s.size();
        // Room for the worst case: a character reference (8 bytes) or a suffix for every character.
        char* const start = out_.reserve(n * (8 + suffix_.size()) + 64);
        o_ = reinterpret_cast<char8_t*>(start);
        commentText_ = 0;
        qsizetype insertAt = -1;
        auto at = [&](qsizetype i, const QString& w) { return matchAt(p, n, i, w); };
        qsizetype i = 0;
        while (i < n) {
            if (i == insertAt) {
                suffix();
                insertAt = -1;
            }
            // Characters no substitution and no markup state looks at are copied as they stand.
            const qsizetype runEnd = insertAt > i ? insertAt : n;
            const qsizetype runStart = i;
            while (i < runEnd && ordinary(p, n, i)) {
                *o_++ = char8_t(p[i++].unicode());
                i = copyBlocks(p, n, i, runEnd);
            }
            if (i > runStart) {
                if (state_ == State::Markup) lastMarkup_ = p[i - 1].unicode();
                continue;
            }
            const char16_t c = p[i].unicode();
            switch (c) {
            case u'<':
                if (i + 1 < n && p[i + 1] == u'?' && at(i, kDecl)) {
                    ascii(kDeclEnc);
                    i += kDecl.size();
                    continue;
                }
                if (state_ == State::Text) insertAt = openMarkup(p, n, i);
                break;
            case u' ':
                if (i + 1 < n && p[i + 1] == u'x' && at(i, kEmptyNs)) {
                    i += kEmptyNs.size();
                    continue;
                }
                break;
            case u'/':
                if (i + 1 < n && p[i + 1] == u'z' && (at(i, kConciliacoes) || at(i, kBalancos))) {
                    const QString& w = at(i, kConciliacoes) ? kConciliacoes : kBalancos;
                    ascii(QStringView(w).left(w.size() - 2));
                    i += w.size() - 1;  // the blank goes; the closing quote is read next
                    continue;
                }
                break;
            case u',': {
                qsizetype k = i + 1;
                while (at(k, kEmptyNs)) k += kEmptyNs.size();
                if (k < n && p[k].unicode() >= u'0' && p[k].unicode() <= u'9') {
                    *o_++ = '.';
                    ++i;
                    continue;
                }
                break;
            }
            case u'B':
            case u'D':
                if (rootSuffix_ && (c == u'B' ? at(i, kBalancete) : at(i, kDetalhe))) {
                    ascii(c == u'B' ? kBalancete : kDetalhe);
                    suffix();
                    i += kBalancete.size();  // both names have 22 characters
                    continue;
                }
                break;
            default:
                break;
            }
            track(p, i, c);
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
                *o_++ = '?';
                i += 2;
                continue;
            }
            put(c);
            ++i;
        }
        if (insertAt == n) suffix();
        *o_++ = '\r';
        *o_++ = '\n';
        out_.size += reinterpret_cast<char*>(o_) - start;
    }

private:
    enum class State { Text, Markup, Comment, CData };
    struct Open {
        bool container = false;
        bool renamed = false;
    };

    // Whether w stands at position i of the n characters at p.
    static bool matchAt(const QChar* p, qsizetype n, qsizetype i, QStringView w) {
        if (n - i < w.size()) return false;
        for (qsizetype k = 0; k < w.size(); ++k)
            if (p[i + k] != w[k]) return false;
        return true;
    }

    // Whether the character at i is one the per-character path would only copy: neither the start
    // of a substitution nor a character the markup state follows, and a single byte in both
    // Windows-1252 and ISO-8859-1.
    bool ordinary(const QChar* p, qsizetype n, qsizetype i) const {
        const char16_t c = p[i].unicode();
        if (c >= 0x80) return c >= 0xA0 && c <= 0xFF;
        switch (kKind[c]) {
        case Kind::Copy: return true;
        case Kind::Special: return false;
        case Kind::BeforeX: return i + 1 >= n || p[i + 1].unicode() != u'x';  // " xmlns=\"\""
        case Kind::BeforeZ: return i + 1 >= n || p[i + 1].unicode() != u'z';  // "/zovran/xml/..."
        case Kind::RootName:  // "Ba...", "De..."
            return !rootSuffix_ || i + 1 >= n || p[i + 1].unicode() != (c == u'B' ? u'a' : u'e');
        }
        return false;
    }

#if defined(__SSE2__)
    // Eight characters from i on; past the end of the line, '<' (which stops every scan).
    static __m128i block(const char16_t* u, qsizetype n, qsizetype i) {
        if (i + 8 <= n) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
        alignas(16) char16_t tail[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(tail), _mm_set1_epi16(short(u'<')));
        if (i < n) std::memcpy(tail, u + i, size_t(n - i) * sizeof(char16_t));
        return _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
    }
    static __m128i is(__m128i v, char c) { return _mm_cmpeq_epi16(v, _mm_set1_epi16(short(c))); }
    // Position of the first lane set in a comparison, 8 when none.
    static int firstLane(__m128i m) {
        const int mask = _mm_movemask_epi8(m);
        return mask ? __builtin_ctz(unsigned(mask)) / 2 : 8;
    }
#endif

    // Copies eight characters at a time while they are ASCII and ordinary, up to runEnd; returns
    // where it stopped (at a character that is not, or at runEnd).
    qsizetype copyBlocks(const QChar* p, qsizetype n, qsizetype i, qsizetype runEnd) {
#if defined(__SSE2__)
        const auto* u = reinterpret_cast<const char16_t*>(p);
        const __m128i notAscii = _mm_set1_epi16(short(0xFF80));
        while (i < runEnd) {
            const __m128i v = block(u, n, i);
            // Each character's successor: a blank or a slash stops the copy only before the 'x'
            // of " xmlns" or the 'z' of "/zovran".
            const __m128i next = _mm_insert_epi16(_mm_srli_si128(v, 2), i + 8 < n ? u[i + 8] : 0, 7);
            __m128i stop = _mm_or_si128(is(v, '<'), is(v, '>'));
            stop = _mm_or_si128(stop, _mm_or_si128(is(v, '"'), is(v, '\'')));
            stop = _mm_or_si128(stop, is(v, ','));
            stop = _mm_or_si128(stop, _mm_and_si128(is(v, ' '), is(next, 'x')));
            stop = _mm_or_si128(stop, _mm_and_si128(is(v, '/'), is(next, 'z')));
            if (rootSuffix_)  // "Ba" of "BalanceteContabilGeral", "De" of "DetalheMovimentoMensal"
                stop = _mm_or_si128(stop, _mm_or_si128(_mm_and_si128(is(v, 'B'), is(next, 'a')),
                                                       _mm_and_si128(is(v, 'D'), is(next, 'e'))));
            stop = _mm_or_si128(stop, _mm_xor_si128(_mm_cmpeq_epi16(_mm_and_si128(v, notAscii), _mm_setzero_si128()),
                                                    _mm_set1_epi16(-1)));
            // The output has room for more than eight bytes per character: the block is stored
            // whole and the write position moves over the characters copied.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o_), _mm_packus_epi16(v, v));
            const qsizetype k = std::min<qsizetype>(firstLane(stop), runEnd - i);
            o_ += k;
            i += k;
            if (k < 8) return i;
        }
#else
        (void)p;
        (void)n;
        (void)runEnd;
#endif
        return i;
    }

    // The end of the element name that starts at i: the first blank, tab, line break, '/' or '>'.
    static qsizetype nameEndFrom(const QChar* p, qsizetype n, qsizetype i) {
#if defined(__SSE2__)
        const auto* u = reinterpret_cast<const char16_t*>(p);
        for (; i < n; i += 8) {
            const __m128i v = block(u, n, i);
            __m128i end = _mm_or_si128(_mm_or_si128(is(v, ' '), is(v, '\t')), _mm_or_si128(is(v, '\r'), is(v, '\n')));
            end = _mm_or_si128(end, _mm_or_si128(is(v, '/'), is(v, '>')));
            if (const int k = firstLane(end); k < 8) return std::min(i + k, n);
        }
        return n;
#else
        for (; i < n; ++i) {
            const char16_t ch = p[i].unicode();
            if (ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'/' || ch == u'>') break;
        }
        return i;
#endif
    }

    enum class Kind : unsigned char { Copy, Special, BeforeX, BeforeZ, RootName };
    static constexpr std::array<Kind, 128> kKind = [] {
        std::array<Kind, 128> k{};
        for (char c : {'<', '>', '"', '\'', ','}) k[size_t(c)] = Kind::Special;
        k[size_t(' ')] = Kind::BeforeX;
        k[size_t('/')] = Kind::BeforeZ;
        k[size_t('B')] = Kind::RootName;  // "BalanceteContabilGeral"
        k[size_t('D')] = Kind::RootName;  // "DetalheMovimentoMensal"
        return k;
    }();

    void ascii(QStringView s) {
        for (QChar ch : s) *o_++ = char8_t(ch.unicode());
    }

    void suffix() {
        std::memcpy(o_, suffix_.constData(), size_t(suffix_.size()));
        o_ += suffix_.size();
    }

    void put(char16_t c) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *o_++ = char8_t(c);
            return;
        }
        const int b = text::cp1252Byte(c);
        if (b < 0) {
            *o_++ = '?';
        } else if (c > 0xFF) {
            // In Windows-1252 but not in ISO-8859-1, the declared encoding: a character reference
            // (which a CDATA section would show as it stands: there, a question mark).
            if (state_ == State::CData) {
                *o_++ = '?';
            } else {
                o_ += std::snprintf(reinterpret_cast<char*>(o_), 9, "&#%d;", int(c));
            }
        } else {
            *o_++ = char8_t(b);
        }
    }

    // A '<' in text: what markup it opens. Returns the position where the suffix goes, or -1.
    qsizetype openMarkup(const QChar* p, qsizetype n, qsizetype i) {
        auto at = [&](qsizetype k, QStringView w) { return matchAt(p, n, k, w); };
        lastMarkup_ = 0;
        quote_ = 0;
        if (i + 1 < n && p[i + 1] == u'!') {
            if (at(i, u"<!--")) {
                state_ = State::Comment;
                commentText_ = i + 4;
                return -1;
            }
            if (at(i, u"<![CDATA[")) {
                state_ = State::CData;
                return -1;
            }
        }
        state_ = State::Markup;
        startTag_ = false;
        if (i + 1 >= n || p[i + 1] == u'?' || p[i + 1] == u'!') return -1;
        const bool end = p[i + 1] == u'/';
        const qsizetype nameStart = i + (end ? 2 : 1);
        if (end) {
            bool renamed = !open_.empty() && open_.back().renamed;
            if (!open_.empty()) open_.pop_back();
            return renamed ? nameEndFrom(p, n, nameStart) : -1;
        }
        startTag_ = true;
        const size_t depth = open_.size();
        // Only the final closing renames, and only the container (level 1) and its records
        // (level 2): any other element is just counted, its name unread.
        if (!closing14_ || depth == 0 || depth > 2 || (depth == 2 && !open_[1].container)) {
            open_.push_back(Open{});
            return -1;
        }
        const qsizetype nameEnd = nameEndFrom(p, n, nameStart);
        const QStringView name(p + nameStart, nameEnd - nameStart);
        Open o;
        o.container = depth == 1 && name.size() == kContasCorrentes.size() && matchAt(name.data(), name.size(), 0, kContasCorrentes);
        bool record = false;
        if (closing14_ && depth == 2 && open_[1].container) {
            for (const QString& r : nomesRegistrosContasCorrentes())
                if (name.size() == r.size() && matchAt(name.data(), name.size(), 0, r)) {
                    record = true;
                    break;
                }
        }
        if (closing14_ && (o.container || record)) {
            qsizetype k = nameEnd;
            while (at(k, kEmptyNs)) k += kEmptyNs.size();
            const bool bare = k < n && p[k] == u'>';
            const bool empty = at(k, u"/>");
            // As written by the textual rule: a tag without attributes; of the empty ones only
            // the container's.
            o.renamed = bare || (empty && o.container);
        }
        open_.push_back(o);
        return o.renamed ? nameEnd : -1;
    }

    // Follows the markup state for the character about to be written.
    void track(const QChar* p, qsizetype i, char16_t c) {
        switch (state_) {
        case State::Text:
            return;
        case State::Markup:
            if (quote_) {
                if (c == quote_) quote_ = 0;
            } else if (c == u'"' || c == u'\'') {
                quote_ = c;
            } else if (c == u'>') {
                if (startTag_ && lastMarkup_ == u'/' && !open_.empty()) open_.pop_back();
                state_ = State::Text;
            }
            lastMarkup_ = c;
            return;
        case State::Comment:
            // "-->" after the comment's opening "<!--" (which may stand on an earlier line).
            if (c == u'>' && i - 2 >= commentText_ && p[i - 1] == u'-' && p[i - 2] == u'-') state_ = State::Text;
            return;
        case State::CData:
            if (c == u'>' && i >= 2 && p[i - 1] == u']' && p[i - 2] == u']') state_ = State::Text;
            return;
        }
    }

    Bytes& out_;
    // Write position inside out_ during line(). Of a byte type that aliases nothing else, so that
    // the bytes written through it do not make the compiler reload the writer's members.
    char8_t* o_ = nullptr;
    const bool rootSuffix_;
    const bool closing14_;
    const QByteArray suffix_;
    State state_ = State::Text;
    bool startTag_ = false;
    qsizetype commentText_ = 0;  // where the open comment's text begins in the current line
    char16_t quote_ = 0;
    char16_t lastMarkup_ = 0;
    std::vector<Open> open_;
};

// The lines as delivered bytes, with the banner after the first one, appended to a buffer that
// the owner empties as it likes.
class Conversor {
public:
    explicit Conversor(const QString& suffix) : writer_(buffer_, suffix) {}

    void line(QStringView text) {
        if (count_++ == 1) buffer_.append(bannerBytes());
        writer_.line(text);
    }
    Bytes& buffer() { return buffer_; }

private:
    static const QByteArray& bannerBytes() {
        static const QByteArray bytes = [] {
            QByteArray b;
            for (const QString& l : bannerLines()) b.append(text::encodeCp1252(l)).append("\r\n");
            return b;
        }();
        return bytes;
    }

    Bytes buffer_;
    LineWriter writer_;
    qsizetype count_ = 0;
};

constexpr qsizetype kChunk = 1 << 20;  // bytes handed to the file at a time

}  // namespace

struct ArquivoXml::Impl {
    explicit Impl(const QString& suffix) : conversor(suffix) {}

    // Hands the buffered bytes to the file; the first failure is kept and ends the writing.
    void flush() {
        Bytes& b = conversor.buffer();
        if (error.isEmpty() && file && file->write(b.data.constData(), b.size) != b.size)
            error = QStringLiteral("Stream write error");
        b.size = 0;
    }

    std::unique_ptr<QSaveFile> file;
    Conversor conversor;
    QString error;  // set once: why the file cannot be delivered
};

ArquivoXml::ArquivoXml(const QString& fileName, const QString& suffix)
    : fileName_(text::caminhoSistema(fileName)), d_(std::make_unique<Impl>(suffix)) {
    d_->file = std::make_unique<QSaveFile>(fileName_);
    if (!d_->file->open(QIODevice::WriteOnly))
        d_->error = QStringLiteral("Cannot create file \"%1\". %2").arg(fileName_, d_->file->errorString());
    d_->conversor.buffer().reserve(kChunk + 4096);
}

ArquivoXml::~ArquivoXml() { abandon(); }

void ArquivoXml::line(QStringView text) {
    if (!d_->error.isEmpty() || !d_->file) return;
    d_->conversor.line(text);
    if (d_->conversor.buffer().size >= kChunk) d_->flush();
}

void ArquivoXml::finish() {
    if (!d_->file) throw FileCreateError(d_->error.isEmpty() ? QStringLiteral("Stream write error") : d_->error);
    d_->flush();
    if (d_->error.isEmpty() && !d_->file->commit()) d_->error = QStringLiteral("Stream write error");
    if (!d_->error.isEmpty()) {
        abandon();
        throw FileCreateError(d_->error);
    }
    d_->file.reset();
    if (hookRef()) hookRef()(fileName_);
}

void ArquivoXml::abandon() {
    if (!d_->file) return;
    d_->file->cancelWriting();
    d_->file.reset();  // an uncommitted save file removes its temporary file
    d_->conversor.buffer() = Bytes();
}

QByteArray textoArquivoXml(const QStringList& lines, const QString& suffix) {
    Conversor c(suffix);
    for (const QString& l : lines) c.line(l);
    Bytes& b = c.buffer();
    b.data.truncate(b.size);
    return std::move(b.data);
}

void GRAVA_XML(const QStringList& lines, const QString& fileName, const QString& suffix) {
    ArquivoXml arquivo(fileName, suffix);
    for (const QString& l : lines) arquivo.line(l);
    arquivo.finish();
}

void setRecentFilesHook(std::function<void(const QString&)> hook) { hookRef() = std::move(hook); }

}  // namespace zovran::xml
