#include "core/xml/GravaXml.h"

#include "core/tiposcc/TiposContasCorrentes.h"
#include "platform/files/DeliveredFile.h"
#include "platform/text/Caminho.h"
#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <unistd.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#ifndef ZOVRAN_PROGRAM_VERSION
#define ZOVRAN_PROGRAM_VERSION "0.0.0.0"
#endif

namespace zovran::xml {

FileCreateError::FileCreateError(const QString& message, files::FailureKind kind)
    : std::runtime_error(message.toStdString()), message_(message), kind_(kind) {}

const std::array<QString, 34>& nomesRegistrosContasCorrentes() {
    static const std::array<QString, 34> names = [] {
        std::array<QString, 34> r;
        for (size_t k = 0; k < r.size(); ++k) r[k] = QString::fromLatin1(tiposcc::TIPOS[k].elemento);
        return r;
    }();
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
// only (a child of a record whose name is also a record name keeps its name). A line comes as
// UTF-16, or as bytes when all its characters are ASCII (the form in which the document's
// serializer holds most lines): the same pass over the line's own code units either way.
class LineWriter {
public:
    LineWriter(Bytes& out, const QString& suffix)
        : out_(out),
          rootSuffix_(!suffix.trimmed().isEmpty()),
          closing14_(suffix == QStringLiteral("_14")),
          suffix_(text::encodeCp1252(suffix)) {}

    void line(QStringView s) { lineOf(reinterpret_cast<const char16_t*>(s.data()), s.size()); }
    void lineAscii(QByteArrayView s) { lineOf(reinterpret_cast<const char8_t*>(s.data()), s.size()); }

private:
    enum class State { Text, Markup, Comment, CData };
    struct Open {
        bool container = false;
        bool renamed = false;
    };

    template <class Ch>
    void lineOf(const Ch* p, qsizetype n) {
        // Room for the worst case: a character reference (8 bytes) or a suffix for every character.
        char* const start = out_.reserve(n * (8 + suffix_.size()) + 64);
        o_ = reinterpret_cast<char8_t*>(start);
        commentText_ = 0;
        qsizetype insertAt = -1;
        qsizetype i = quickLine(p, n);
        o_ = reinterpret_cast<char8_t*>(start) + i;
        for (;;) {
            // The characters that neither a substitution nor the current markup state looks at are
            // copied as they stand, up to the next one that is looked at (or where a suffix goes).
            const qsizetype runStart = i;
            i = copyRun(p, n, i, insertAt >= i ? insertAt : n);
            if (i > runStart && state_ == State::Markup) lastMarkup_ = p[i - 1];
            if (i == insertAt) {
                suffix();
                insertAt = -1;
                continue;
            }
            if (i >= n) break;
            i = special(p, n, i, insertAt);
        }
        *o_++ = '\r';
        *o_++ = '\n';
        out_.size += reinterpret_cast<char*>(o_) - start;
    }

    // The line as it stands, in bulk, for as long as nothing in it changes length: each character
    // is stored as its byte, and only the characters a substitution or the markup state may look
    // at are visited, in order. Returns where that stops: the end of the line, or the first
    // character that needs the per-character path (which then goes on from there, nothing of
    // that character done yet).
    template <class Ch>
    qsizetype quickLine(const Ch* u, qsizetype n) {
#if defined(__SSE2__)
        char8_t* const out = o_;
        for (qsizetype base = 0; base < n; base += 64) {
            const qsizetype end = std::min<qsizetype>(base + 64, n);
            std::uint64_t mask = 0;
            for (qsizetype j = base; j < end; j += 16) {
                // Sixteen characters from j on and their successors (zeros past the end).
                alignas(16) Ch tail[32];
                const Ch* w = u + j;
                if (j + 17 > n) {
                    std::memset(tail, 0, sizeof tail);
                    std::memcpy(tail, w, size_t(n - j) * sizeof(Ch));
                    w = tail;
                }
                mask |= std::uint64_t(block16(w, out + j)) << (j - base);
            }
            if (end - base < 64) mask &= (std::uint64_t(1) << (end - base)) - 1;
            if (const qsizetype stop = visit(u, n, base, mask, out); stop >= 0) return stop;
        }
        if (state_ == State::Markup && n > 0) lastMarkup_ = u[n - 1];
        return n;
#else
        (void)u;
        (void)n;
        return 0;
#endif
    }

#if defined(__SSE2__)
    // The sixteen characters at w (and the one after them) stored as bytes at out; returns the
    // mask of those that quickLine() looks at.
    unsigned block16(const char16_t* w, char8_t* out) const {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 8));
        // As bytes (characters beyond ISO-8859-1 saturate, and are looked at below).
        const __m128i c = _mm_packus_epi16(v0, v1);
        const __m128i next = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 1)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 9)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), c);
        __m128i look = lookedAt(c, next);
        // Beyond ISO-8859-1, and the C1 range (0x80-0x9F), which Windows-1252 gives other characters.
        const __m128i high = _mm_set1_epi16(short(0xFF00));
        const __m128i latin = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(v0, high), _mm_setzero_si128()),
                                              _mm_cmpeq_epi16(_mm_and_si128(v1, high), _mm_setzero_si128()));
        look = _mm_or_si128(look, _mm_andnot_si128(latin, _mm_set1_epi8(-1)));
        look =
            _mm_or_si128(look, _mm_cmpeq_epi8(_mm_and_si128(c, _mm_set1_epi8(char(0xE0))), _mm_set1_epi8(char(0x80))));
        return unsigned(_mm_movemask_epi8(look));
    }
    // Of a line of ASCII bytes: each byte is its character.
    unsigned block16(const char8_t* w, char8_t* out) const {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), c);
        return unsigned(_mm_movemask_epi8(lookedAt(c, next)));
    }
#endif

#if defined(__SSE2__)
    // Of sixteen characters as bytes and their successors: those where a substitution may begin.
    // A blank, a slash and the root names' first letters only before the letter that begins it.
    __m128i substitutionStarts(__m128i c, __m128i next) const {
        const auto eq = [](__m128i v, char ch) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(ch)); };
        __m128i at = eq(c, ',');
        at = _mm_or_si128(at, _mm_and_si128(eq(c, ' '), eq(next, 'x')));
        at = _mm_or_si128(at, _mm_and_si128(eq(c, '/'), eq(next, 'z')));
        if (rootSuffix_)
            at = _mm_or_si128(
                at, _mm_or_si128(_mm_and_si128(eq(c, 'B'), eq(next, 'a')), _mm_and_si128(eq(c, 'D'), eq(next, 'e'))));
        return at;
    }

    // Those that a substitution or the markup state (in any state) may look at.
    __m128i lookedAt(__m128i c, __m128i next) const {
        const auto eq = [](__m128i v, char ch) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(ch)); };
        const __m128i markup =
            _mm_or_si128(_mm_or_si128(eq(c, '<'), eq(c, '>')), _mm_or_si128(eq(c, '"'), eq(c, '\'')));
        return _mm_or_si128(markup, substitutionStarts(c, next));
    }

    // Those at which copyRun() stops in the current markup state; a '<' in any state before a '?'.
    __m128i runStops(__m128i c, __m128i next) const {
        const auto eq = [](__m128i v, char ch) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(ch)); };
        const bool text = state_ == State::Text, markup = state_ == State::Markup;
        __m128i stop = eq(c, text ? '<' : '>');
        if (markup) stop = _mm_or_si128(stop, _mm_or_si128(eq(c, '"'), eq(c, '\'')));
        stop = _mm_or_si128(stop, _mm_and_si128(eq(c, '<'), eq(next, '?')));
        return _mm_or_si128(stop, substitutionStarts(c, next));
    }
#endif

    // The characters of quickLine() looked at among the 64 from base on (mask), in order; -1
    // when all are done, otherwise the first one that needs the per-character path.
    template <class Ch>
    qsizetype visit(const Ch* p, qsizetype n, qsizetype base, std::uint64_t mask, char8_t* out) {
        while (mask) {
            const qsizetype i = base + __builtin_ctzll(mask);
            mask &= mask - 1;
            // A tag in text with nothing looked at before its '>': both ends at once.
            if (p[i] == u'<' && state_ == State::Text && mask) {
                const qsizetype gt = base + __builtin_ctzll(mask);
                if (p[gt] == u'>' && plainTag(p, n, i, gt)) {
                    mask &= mask - 1;
                    continue;
                }
            }
            if (state_ == State::Markup && i > 0) lastMarkup_ = p[i - 1];
            if (!quickChar(p, n, i, out)) return i;
        }
        return -1;
    }

    // A character of quickLine(): follows the markup state for it, or turns a comma before a
    // digit into a point; false when it needs the per-character path.
    template <class Ch>
    bool quickChar(const Ch* p, qsizetype n, qsizetype i, char8_t* out) {
        auto at = [&](qsizetype k, const QString& w) { return matchAt(p, n, k, w); };
        const char16_t c = p[i];
        const char16_t next = i + 1 < n ? p[i + 1] : 0;
        switch (c) {
            case u'<':
                if (next == u'?') return false;
                if (state_ == State::Text) {
                    if (mayRename(p, n, i)) return false;
                    openMarkup(p, n, i);
                }
                break;
            case u',':
                if (at(i + 1, kEmptyNs)) return false;
                if (next >= u'0' && next <= u'9') {
                    out[i] = '.';
                    return true;
                }
                break;
            case u' ':
                if (at(i, kEmptyNs)) return false;
                break;
            case u'/':
                if (at(i, kConciliacoes) || at(i, kBalancos)) return false;
                break;
            case u'B':
            case u'D':
                if (rootSuffix_ && (c == u'B' ? at(i, kBalancete) : at(i, kDetalhe))) return false;
                break;
            case u'>':
            case u'"':
            case u'\'':
                break;
            default:
                return false;  // not a single byte of both encodings
        }
        track(p, i, c);
        return true;
    }

    // The tag from the '<' at i to the '>' at gt, with no character between them that the markup
    // state or a substitution looks at, as openMarkup() and track() would follow it; false (nothing
    // done) for a declaration, a comment, a CDATA section or a tag that may be renamed.
    template <class Ch>
    bool plainTag(const Ch* p, qsizetype n, qsizetype i, qsizetype gt) {
        const char16_t second = p[i + 1];
        if (second == u'?' || second == u'!' || mayRename(p, n, i)) return false;
        const bool end = second == u'/';
        if (!closing14_) {
            // The nesting only matters to the final closing's renaming.
        } else if (end) {
            if (!open_.empty()) open_.pop_back();
        } else if (!(gt - 1 > i && p[gt - 1] == u'/')) {
            open_.push_back(Open{});
        }
        state_ = State::Text;
        startTag_ = !end;
        quote_ = 0;
        lastMarkup_ = u'>';
        return true;
    }

    // Whether the '<' at i may open or close an element that gets the closing-month suffix.
    template <class Ch>
    bool mayRename(const Ch* p, qsizetype n, qsizetype i) const {
        if (!closing14_ || i + 1 >= n || p[i + 1] == u'?' || p[i + 1] == u'!') return false;
        if (p[i + 1] == u'/') return !open_.empty() && open_.back().renamed;
        const size_t depth = open_.size();
        return depth >= 1 && depth <= 2 && (depth == 1 || open_[1].container);
    }

    // The character at i, which a substitution or the markup state looks at; returns where the
    // line goes on. A '<' that opens a renamed element sets where its suffix goes.
    template <class Ch>
    qsizetype special(const Ch* p, qsizetype n, qsizetype i, qsizetype& insertAt) {
        auto at = [&](qsizetype k, const QString& w) { return matchAt(p, n, k, w); };
        const char16_t c = p[i];
        switch (c) {
            case u'<':
                if (i + 1 < n && p[i + 1] == u'?' && at(i, kDecl)) {
                    ascii(kDeclEnc);
                    return i + kDecl.size();
                }
                if (state_ == State::Text) insertAt = openMarkup(p, n, i);
                break;
            case u' ':
                if (i + 1 < n && p[i + 1] == u'x' && at(i, kEmptyNs)) return i + kEmptyNs.size();
                break;
            case u'/':
                if (i + 1 < n && p[i + 1] == u'z' && (at(i, kConciliacoes) || at(i, kBalancos))) {
                    const QString& w = at(i, kConciliacoes) ? kConciliacoes : kBalancos;
                    ascii(QStringView(w).left(w.size() - 2));
                    return i + w.size() - 1;  // the blank goes; the closing quote is read next
                }
                break;
            case u',': {
                qsizetype k = i + 1;
                while (at(k, kEmptyNs)) k += kEmptyNs.size();
                if (k < n && p[k] >= u'0' && p[k] <= u'9') {
                    *o_++ = '.';
                    return i + 1;
                }
                break;
            }
            case u'B':
            case u'D':
                if (rootSuffix_ && (c == u'B' ? at(i, kBalancete) : at(i, kDetalhe))) {
                    ascii(c == u'B' ? kBalancete : kDetalhe);
                    suffix();
                    return i + kBalancete.size();  // both names have 22 characters
                }
                break;
            default:
                break;
        }
        track(p, i, c);
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(char16_t(p[i + 1]))) {
            *o_++ = '?';
            return i + 2;
        }
        put(c);
        return i + 1;
    }

    // Whether w stands at position i of the n characters at p.
    template <class Ch>
    static bool matchAt(const Ch* p, qsizetype n, qsizetype i, QStringView w) {
        if (n - i < w.size()) return false;
        for (qsizetype k = 0; k < w.size(); ++k)
            if (p[i + k] != w[k].unicode()) return false;
        return true;
    }

    // Whether the character at i is one that only needs copying: neither the start of a
    // substitution nor a character the current markup state follows, and a single byte in both
    // Windows-1252 and ISO-8859-1.
    template <class Ch>
    bool ordinary(const Ch* p, qsizetype n, qsizetype i) const {
        const char16_t c = p[i];
        if (c >= 0x80) return c >= 0xA0 && c <= 0xFF;
        const char16_t next = i + 1 < n ? p[i + 1] : 0;
        switch (c) {
            case u',':
                return false;
            case u' ':
                return next != u'x';  // " xmlns=\"\""
            case u'/':
                return next != u'z';  // "/zovran/xml/..."
            case u'B':
                return !rootSuffix_ || next != u'a';  // "BalanceteContabilGeral"
            case u'D':
                return !rootSuffix_ || next != u'e';  // "DetalheMovimentoMensal"
            case u'<':
                return next != u'?' && state_ != State::Text;
            case u'>':
                return state_ == State::Text;
            case u'"':
            case u'\'':
                return state_ != State::Markup;
            default:
                return true;
        }
    }

#if defined(__SSE2__)
    // Eight characters from i on; past the end of the line, zeros.
    static __m128i block(const char16_t* u, qsizetype n, qsizetype i) {
        if (i + 8 <= n) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
        alignas(16) char16_t tail[8] = {};
        if (i < n) std::memcpy(tail, u + i, size_t(n - i) * sizeof(char16_t));
        return _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
    }
    // Sixteen bytes from i on; past the end of the line, zeros.
    static __m128i block(const char8_t* u, qsizetype n, qsizetype i) {
        if (i + 16 <= n) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
        alignas(16) char8_t tail[16] = {};
        if (i < n) std::memcpy(tail, u + i, size_t(n - i));
        return _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
    }
    static __m128i is(__m128i v, char c) { return _mm_cmpeq_epi16(v, _mm_set1_epi16(short(c))); }
    // Position of the first lane set in a comparison, 8 when none.
    static int firstLane(__m128i m) {
        const int mask = _mm_movemask_epi8(m);
        return mask ? __builtin_ctz(unsigned(mask)) / 2 : 8;
    }
#endif

    // Copies the ordinary characters from i on, up to end; returns where it stopped (at a
    // character that is not ordinary, or at end).
    template <class Ch>
    qsizetype copyRun(const Ch* u, qsizetype n, qsizetype i, qsizetype end) {
#if defined(__SSE2__)
        constexpr qsizetype lanes = 16 / sizeof(Ch);
        while (i < end) {
            const unsigned mask = runBlock(u, n, i);
            const qsizetype k = std::min<qsizetype>(mask ? __builtin_ctz(mask) : lanes, end - i);
            o_ += k;
            i += k;
            if (k < lanes) return i;
        }
        return i;
#else
        while (i < end && ordinary(u, n, i)) *o_++ = char8_t(u[i++]);
        return i;
#endif
    }

#if defined(__SSE2__)
    // The eight characters from i on stored as bytes at the write position (the output has room
    // for more than eight bytes per character: the block is stored whole and the write position
    // moves over the characters copied); returns the mask of those at which copyRun() stops.
    unsigned runBlock(const char16_t* u, qsizetype n, qsizetype i) {
        const __m128i v = block(u, n, i);
        const __m128i next = _mm_insert_epi16(_mm_srli_si128(v, 2), i + 8 < n ? u[i + 8] : 0, 7);
        // Beyond ISO-8859-1, and the C1 range (0x80-0x9F), which Windows-1252 gives other characters.
        __m128i stop = _mm_andnot_si128(
            _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF00))), _mm_setzero_si128()), _mm_set1_epi16(-1));
        stop =
            _mm_or_si128(stop, _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFFE0))), _mm_set1_epi16(0x80)));
        // As bytes, the characters beyond ISO-8859-1 saturate (and stop the copy above).
        const __m128i bytes = _mm_packus_epi16(v, v);
        stop = _mm_or_si128(_mm_packs_epi16(stop, stop), runStops(bytes, _mm_packus_epi16(next, next)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o_), bytes);
        return unsigned(_mm_movemask_epi8(stop)) & 0xFF;
    }
    // Of a line of ASCII bytes: sixteen.
    unsigned runBlock(const char8_t* u, qsizetype n, qsizetype i) {
        const __m128i v = block(u, n, i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o_), v);
        return unsigned(_mm_movemask_epi8(runStops(v, block(u, n, i + 1))));
    }
#endif

    // The end of the element name that starts at i: the first blank, tab, line break, '/' or '>'.
    template <class Ch>
    static qsizetype nameEndFrom(const Ch* u, qsizetype n, qsizetype i) {
#if defined(__SSE2__)
        if constexpr (sizeof(Ch) == 1) {
            const auto is8 = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
            for (; i < n; i += 16) {
                const __m128i v = block(u, n, i);
                __m128i end =
                    _mm_or_si128(_mm_or_si128(is8(v, ' '), is8(v, '\t')), _mm_or_si128(is8(v, '\r'), is8(v, '\n')));
                end = _mm_or_si128(end, _mm_or_si128(is8(v, '/'), is8(v, '>')));
                if (const int mask = _mm_movemask_epi8(end))
                    return std::min<qsizetype>(i + __builtin_ctz(unsigned(mask)), n);
            }
        } else {
            for (; i < n; i += 8) {
                const __m128i v = block(u, n, i);
                __m128i end =
                    _mm_or_si128(_mm_or_si128(is(v, ' '), is(v, '\t')), _mm_or_si128(is(v, '\r'), is(v, '\n')));
                end = _mm_or_si128(end, _mm_or_si128(is(v, '/'), is(v, '>')));
                if (const int k = firstLane(end); k < 8) return std::min(i + k, n);
            }
        }
        return n;
#else
        for (; i < n; ++i) {
            const char16_t ch = u[i];
            if (ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == u'/' || ch == u'>') break;
        }
        return i;
#endif
    }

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
    template <class Ch>
    qsizetype openMarkup(const Ch* p, qsizetype n, qsizetype i) {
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
        startTag_ = !end;
        // The nesting only matters to the final closing's renaming.
        if (!closing14_) return -1;
        const qsizetype nameStart = i + (end ? 2 : 1);
        if (end) {
            bool renamed = !open_.empty() && open_.back().renamed;
            if (!open_.empty()) open_.pop_back();
            return renamed ? nameEndFrom(p, n, nameStart) : -1;
        }
        const size_t depth = open_.size();
        // Only the final closing renames, and only the container (level 1) and its records
        // (level 2): any other element is just counted, its name unread.
        if (depth == 0 || depth > 2 || (depth == 2 && !open_[1].container)) {
            open_.push_back(Open{});
            return -1;
        }
        const qsizetype nameEnd = nameEndFrom(p, n, nameStart);
        const Ch* const name = p + nameStart;
        const qsizetype nameSize = nameEnd - nameStart;
        Open o;
        o.container = depth == 1 && nameSize == kContasCorrentes.size() && matchAt(name, nameSize, 0, kContasCorrentes);
        bool record = false;
        if (depth == 2 && open_[1].container) {
            for (const QString& r : nomesRegistrosContasCorrentes())
                if (nameSize == r.size() && matchAt(name, nameSize, 0, r)) {
                    record = true;
                    break;
                }
        }
        if (o.container || record) {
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
    template <class Ch>
    void track(const Ch* p, qsizetype i, char16_t c) {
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
    void lineAscii(QByteArrayView text) {
        if (count_++ == 1) buffer_.append(bannerBytes());
        writer_.lineAscii(text);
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

constexpr qsizetype kChunk = 1 << 20;   // bytes handed to the file at a time
constexpr size_t kQueued = 8;           // chunks waiting for the file at most
constexpr qint64 kSyncEvery = 8 << 20;  // bytes written between two syncs while the file is written

// Writes the chunks handed over to the file on a thread of its own, so that the file's write goes
// on while the next bytes are made. Each chunk written is sent on its way to the disk at once, and
// a second thread syncs the file every few chunks while the writing goes on, so that the disk
// works alongside and the sync before the rename finds little left to write. The first failed
// write is kept; the chunks after it are dropped.
class Gravador {
public:
    explicit Gravador(files::DeliveredFile& file) : file_(file), handle_(file.handle()) {
        escritor_ = std::thread([this] { escreve(); });
#if defined(Q_OS_LINUX)
        try {
            sincronizador_ = std::thread([this] { sincroniza(); });
        } catch (...) {
            termina();
            throw;
        }
#endif
    }
    ~Gravador() { termina(); }
    Gravador(const Gravador&) = delete;
    Gravador& operator=(const Gravador&) = delete;

    // Takes the bytes of b for the file and leaves b empty, with room for a chunk.
    void entrega(Bytes& b) {
        std::unique_lock lock(mutex_);
        livre_.wait(lock, [this] { return fila_.size() < kQueued; });
        fila_.push_back(std::move(b));
        if (sobras_.empty()) {
            b = Bytes();
            b.reserve(kChunk + 4096);
        } else {
            b = std::move(sobras_.back());
            sobras_.pop_back();
        }
        b.size = 0;
        cheia_.notify_one();
    }

    // Waits until every chunk handed over is written; false when a write failed.
    bool termina() {
        {
            std::lock_guard lock(mutex_);
            fim_ = true;
        }
        cheia_.notify_one();
        if (escritor_.joinable()) escritor_.join();
        escrito_.notify_one();
        if (sincronizador_.joinable()) sincronizador_.join();
        return !falhou_;
    }
    bool falhou() const { return falhou_; }

    // Drops the chunks not yet written and ends the writing.
    void abandona() {
        {
            std::lock_guard lock(mutex_);
            fila_.clear();
            falhou_ = true;
        }
        termina();
    }

private:
    void escreve() {
        qint64 posicao = 0;
        for (;;) {
            Bytes b;
            {
                std::unique_lock lock(mutex_);
                cheia_.wait(lock, [this] { return fim_ || !fila_.empty(); });
                if (fila_.empty()) return;
                b = std::move(fila_.front());
                fila_.pop_front();
            }
            livre_.notify_one();
            if (!falhou_) {
                if (file_.write(b.data.constData(), b.size) != b.size) {
                    falhou_ = true;
                } else {
#if defined(Q_OS_LINUX)
                    // The chunk's write-back starts now, without waiting for it.
                    ::sync_file_range(handle_, posicao, b.size, SYNC_FILE_RANGE_WRITE);
#endif
                    posicao += b.size;
                }
            }
            {
                std::lock_guard lock(mutex_);
                sobras_.push_back(std::move(b));
                escritos_ = posicao;
            }
            escrito_.notify_one();
        }
    }

    void sincroniza() {
        qint64 sincronizados = 0;
        for (;;) {
            qint64 alvo = 0;
            {
                std::unique_lock lock(mutex_);
                escrito_.wait(lock, [&] { return fimEscrita() || escritos_ - sincronizados >= kSyncEvery; });
                if (fimEscrita()) return;
                alvo = escritos_;
            }
            ::fdatasync(handle_);
            sincronizados = alvo;
        }
    }
    bool fimEscrita() const { return fim_ && fila_.empty(); }

    files::DeliveredFile& file_;
    const int handle_;
    std::mutex mutex_;
    std::condition_variable cheia_, livre_, escrito_;
    std::deque<Bytes> fila_;
    std::vector<Bytes> sobras_;  // written chunks, whose room the next chunks reuse
    bool fim_ = false;
    std::atomic<bool> falhou_ = false;
    qint64 escritos_ = 0;  // bytes in the file
    std::thread escritor_, sincronizador_;
};

}  // namespace

struct ArquivoXml::Impl {
    explicit Impl(const QString& suffix) : conversor(suffix) {}

    // Hands the buffered bytes to the file; the first failure (kept by the file, with the
    // system's reason) ends the writing.
    void flush() {
        if (gravador->falhou()) {
            error = file->failure();
            conversor.buffer().size = 0;
            return;
        }
        gravador->entrega(conversor.buffer());
    }

    // Why the file cannot be delivered (set once), as the exception tells it.
    FileCreateError falha() const {
        return FileCreateError(error, file ? file->failureKind() : files::FailureKind::Other);
    }

    std::unique_ptr<files::DeliveredFile> file;
    std::unique_ptr<Gravador> gravador;
    Conversor conversor;
    QString error;  // set once: why the file cannot be delivered
};

ArquivoXml::ArquivoXml(const QString& fileName, const QString& suffix)
    : fileName_(text::caminhoSistema(fileName)), d_(std::make_unique<Impl>(suffix)) {
    d_->file = std::make_unique<files::DeliveredFile>(fileName_);
    if (!d_->file->open()) {
        d_->error = d_->file->failure();
        return;
    }
    d_->gravador = std::make_unique<Gravador>(*d_->file);
    d_->conversor.buffer().reserve(kChunk + 4096);
}

ArquivoXml::~ArquivoXml() { abandon(); }

void ArquivoXml::line(QStringView text) {
    if (!d_->error.isEmpty() || !d_->file) return;
    d_->conversor.line(text);
    if (d_->conversor.buffer().size >= kChunk) d_->flush();
}

void ArquivoXml::lineAscii(QByteArrayView text) {
    if (!d_->error.isEmpty() || !d_->file) return;
    d_->conversor.lineAscii(text);
    if (d_->conversor.buffer().size >= kChunk) d_->flush();
}

void ArquivoXml::finish() {
    if (!d_->file)
        throw FileCreateError(d_->error.isEmpty()
                                  ? files::failureText(fileName_, QStringLiteral("O arquivo já foi descartado."))
                                  : d_->error);
    if (d_->error.isEmpty()) {
        d_->flush();
        if (!d_->gravador->termina()) d_->error = d_->file->failure();
    }
    if (d_->error.isEmpty() && !d_->file->commit()) d_->error = d_->file->failure();
    if (!d_->error.isEmpty()) {
        const FileCreateError falha = d_->falha();
        abandon();
        throw falha;
    }
    d_->gravador.reset();
    d_->file.reset();
    if (hookRef()) hookRef()(fileName_);
}

void ArquivoXml::abandon() {
    if (!d_->file) return;
    if (d_->gravador) d_->gravador->abandona();  // the file is not written meanwhile
    d_->gravador.reset();
    d_->file->cancel();
    d_->file.reset();
    d_->conversor.buffer() = Bytes();
}

QByteArray textoArquivoXml(const QStringList& lines, const QString& suffix) {
    Conversor c(suffix);
    // Room for the text as it mostly stays (a byte per character and the line breaks), taken at
    // once instead of doubling the array, and copying it, as the bytes come.
    qsizetype estimate = 4096;
    for (const QString& l : lines) estimate += l.size() + 2;
    c.buffer().reserve(estimate);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        c.line(lines[i]);
    }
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
