#include "platform/ini/IniFile.h"

#include "platform/text/Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <chrono>
#include <climits>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace zovran::ini {

namespace {

enum class Kind { Other, Section, Key };

// One line of the file: its raw bytes (terminator included) and what it is.
struct Line {
    QByteArray raw;
    Kind kind = Kind::Other;
    QString name;   // section or key name, trimmed
    QString value;  // key value, trimmed and unquoted
};

struct Document {
    std::vector<Line> lines;
};

bool isBlank(char16_t c) { return c == ' ' || c == '\t'; }

QString trimBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b].unicode())) ++b;
    while (e > b && isBlank(s[e - 1].unicode())) --e;
    return s.mid(b, e - b).toString();
}

QStringView content(const QByteArray& raw, QString& buffer) {
    qsizetype n = raw.size();
    while (n > 0 && (raw[n - 1] == '\n' || raw[n - 1] == '\r')) --n;
    buffer = text::decodeCp1252(raw.constData(), n);
    return buffer;
}

void classify(Line& line) {
    QString buffer;
    QString text = trimBlanks(content(line.raw, buffer));
    if (text.isEmpty() || text.startsWith(u';')) return;
    if (text.startsWith(u'[')) {
        qsizetype close = text.indexOf(u']');
        line.kind = Kind::Section;
        line.name = trimBlanks(QStringView(text).mid(1, close < 0 ? -1 : close - 1));
        return;
    }
    qsizetype eq = text.indexOf(u'=');
    if (eq < 0) return;
    line.kind = Kind::Key;
    line.name = trimBlanks(QStringView(text).left(eq));
    QString v = trimBlanks(QStringView(text).mid(eq + 1));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
    line.value = v;
}

Document parse(const QByteArray& all) {
    Document doc;
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype nl = all.indexOf('\n', start);
        qsizetype end = nl < 0 ? all.size() : nl + 1;
        Line line;
        line.raw = all.mid(start, end - start);
        classify(line);
        doc.lines.push_back(std::move(line));
        start = end;
    }
    return doc;
}

// What tells a file's contents changed: its size and modification time.
struct Stamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    bool operator==(const Stamp&) const = default;
};

// The file's canonical path and stamp; nothing when it does not exist.
std::optional<std::pair<QString, Stamp>> stampOf(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return std::nullopt;
    const std::filesystem::path p(QFile::encodeName(canonical).toStdString());
    std::error_code ec;
    Stamp s;
    s.size = std::filesystem::file_size(p, ec);
    if (ec) return std::nullopt;
    s.modified = std::filesystem::last_write_time(p, ec);
    if (ec) return std::nullopt;
    return std::make_pair(canonical, s);
}

// The parsed files of this process by canonical path.
//
// A file modified within the last two seconds is parsed again at every call until it is older:
// file systems keep modification times in ticks (a few milliseconds here, two seconds on FAT), so
// two writes of the same size within one tick leave the same stamp, and a stamp taken that close
// to a write proves nothing yet.
class Cache {
public:
    std::shared_ptr<const Document> load(const QString& path) {
        const auto stamp = stampOf(path);
        if (!stamp) return std::make_shared<const Document>();  // a missing file reads as empty
        {
            std::lock_guard lock(mutex_);
            auto it = files_.find(stamp->first);
            if (it != files_.end() && it->second.stamp == stamp->second && it->second.settled) return it->second.doc;
        }
        // The stamp is taken before the bytes are read: a change while reading shows at the next call.
        QFile f(stamp->first);
        if (!f.open(QIODevice::ReadOnly)) return std::make_shared<const Document>();
        auto doc = std::make_shared<const Document>(parse(f.readAll()));
        std::lock_guard lock(mutex_);
        ++parses_;
        put(stamp->first, Entry{stamp->second, doc, settled(stamp->second)});
        return doc;
    }

    // After a write of doc through this class: what was written is what the file holds (kept
    // under the same two-second rule, as another writer may follow within the tick).
    void written(const QString& path, const Document& doc) {
        const auto stamp = stampOf(path);
        std::lock_guard lock(mutex_);
        if (stamp)
            put(stamp->first, Entry{stamp->second, std::make_shared<const Document>(doc), settled(stamp->second)});
    }

    int parses() {
        std::lock_guard lock(mutex_);
        return parses_;
    }

private:
    struct Entry {
        Stamp stamp;
        std::shared_ptr<const Document> doc;
        bool settled = false;  // read when its stamp was already old enough to trust; else parsed again
    };
    static constexpr size_t kMaxFiles = 64;  // a run reads two or three; tests make many

    static bool settled(const Stamp& s) {
        return std::filesystem::file_time_type::clock::now() - s.modified > std::chrono::seconds(2);
    }

    void put(const QString& canonical, Entry e) {
        if (files_.size() >= kMaxFiles && !files_.count(canonical)) files_.clear();
        files_[canonical] = std::move(e);
    }

    std::mutex mutex_;
    std::unordered_map<QString, Entry> files_;
    int parses_ = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::shared_ptr<const Document> load(const QString& path) { return cache().load(path); }

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Index of the header line of the first section of the name, or -1.
qsizetype findSection(const Document& doc, const QString& section) {
    const QString name = trimBlanks(section);
    for (size_t i = 0; i < doc.lines.size(); ++i)
        if (doc.lines[i].kind == Kind::Section && sameName(doc.lines[i].name, name)) return qsizetype(i);
    return -1;
}

// One past the last line of the section whose header is at `header`.
qsizetype sectionEnd(const Document& doc, qsizetype header) {
    qsizetype i = header + 1;
    while (i < qsizetype(doc.lines.size()) && doc.lines[i].kind != Kind::Section) ++i;
    return i;
}

// Index of the first line of the key in the section, or -1.
qsizetype findKey(const Document& doc, const QString& section, const QString& key, qsizetype* headerOut = nullptr) {
    qsizetype h = findSection(doc, section);
    if (headerOut) *headerOut = h;
    if (h < 0) return -1;
    const QString name = trimBlanks(key);
    const qsizetype end = sectionEnd(doc, h);
    for (qsizetype i = h + 1; i < end; ++i)
        if (doc.lines[i].kind == Kind::Key && sameName(doc.lines[i].name, name)) return i;
    return -1;
}

bool endsWithNewline(const QByteArray& raw) { return !raw.isEmpty() && raw.back() == '\n'; }

QByteArray terminatorOf(const QByteArray& raw) {
    if (raw.endsWith("\r\n")) return "\r\n";
    if (raw.endsWith('\n')) return "\n";
    return {};
}

Line makeLine(const QString& text, const QByteArray& terminator = "\r\n") {
    Line l;
    l.raw = text::encodeCp1252(text) + terminator;
    classify(l);
    return l;
}

// Makes sure the line before an inserted one ends with a line break.
void closeLine(Document& doc, qsizetype before) {
    if (before >= 0 && before < qsizetype(doc.lines.size()) && !endsWithNewline(doc.lines[before].raw))
        doc.lines[before].raw.append("\r\n");
}

bool isBlankLine(const Line& l) {
    for (char c : l.raw)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::exists() const { return QFileInfo(path_).isFile(); }

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const auto doc = load(path_);
    qsizetype k = findKey(*doc, section, key);
    return k < 0 ? def : doc->lines[k].value;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    QString s = readString(section, key, QString());
    if (s.isEmpty()) return def;
    qsizetype i = 0;
    bool negative = false;
    if (s[i] == u'+' || s[i] == u'-') {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return def;
    long long v = 0;
    for (; i < s.size(); ++i) {
        int d = -1;
        char16_t c = s[i].unicode();
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0 || d >= base) return def;
        v = v * base + d;
        if (v > 0xFFFFFFFFLL) return def;
    }
    if (base == 10) {
        if (negative ? v > -(long long)INT_MIN : v > INT_MAX) return def;
        return int(negative ? -v : v);
    }
    // Hexadecimal texts cover the whole 32 bits ("$FFFFFFFF" is -1).
    int r = int(static_cast<unsigned int>(v));
    return negative ? -r : r;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

namespace {
bool save(const QString& path, const Document& doc, QString& error) {
    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly)) {
        error = f.errorString();
        return false;
    }
    for (const Line& l : doc.lines) f.write(l.raw);
    if (!f.commit()) {
        error = f.errorString();
        return false;
    }
    cache().written(path, doc);
    return true;
}
}  // namespace

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString keyName = trimBlanks(key);
    Document doc = *load(path_);
    qsizetype header = -1;
    qsizetype k = findKey(doc, section, key, &header);
    if (k >= 0) {
        Line& old = doc.lines[k];
        // Keep the key as it is spelled in the file and the line's own terminator.
        QString buffer;
        QStringView text = content(old.raw, buffer);
        qsizetype eq = text.indexOf(u'=');
        QString lead = text.left(eq).toString();
        QByteArray term = terminatorOf(old.raw);
        old = makeLine(lead + u'=' + v, term);
    } else if (header >= 0) {
        qsizetype at = sectionEnd(doc, header);
        while (at - 1 > header && isBlankLine(doc.lines[at - 1])) --at;
        closeLine(doc, at - 1);
        doc.lines.insert(doc.lines.begin() + at, makeLine(keyName + u'=' + v));
    } else {
        closeLine(doc, qsizetype(doc.lines.size()) - 1);
        doc.lines.push_back(makeLine(u'[' + trimBlanks(section) + u']'));
        doc.lines.push_back(makeLine(keyName + u'=' + v));
    }
    return save(path_, doc, lastError_);
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const { return findSection(*load(path_), section) >= 0; }

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return findKey(*load(path_), section, key) >= 0;
}

bool IniFile::eraseSection(const QString& section) {
    Document doc = *load(path_);
    bool changed = false;
    for (qsizetype h = findSection(doc, section); h >= 0; h = findSection(doc, section)) {
        doc.lines.erase(doc.lines.begin() + h, doc.lines.begin() + sectionEnd(doc, h));
        changed = true;
    }
    return !changed || save(path_, doc, lastError_);
}

bool IniFile::deleteKey(const QString& section, const QString& key) {
    Document doc = *load(path_);
    qsizetype h = findSection(doc, section);
    if (h < 0) return true;
    const QString name = trimBlanks(key);
    bool changed = false;
    for (qsizetype i = sectionEnd(doc, h) - 1; i > h; --i) {
        if (doc.lines[i].kind == Kind::Key && sameName(doc.lines[i].name, name)) {
            doc.lines.erase(doc.lines.begin() + i);
            changed = true;
        }
    }
    return !changed || save(path_, doc, lastError_);
}

QStringList IniFile::sections() const {
    QStringList out;
    const auto doc = load(path_);
    for (const Line& l : doc->lines)
        if (l.kind == Kind::Section && !out.contains(l.name, Qt::CaseInsensitive)) out << l.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    const auto loaded = load(path_);
    const Document& doc = *loaded;
    QStringList out;
    qsizetype h = findSection(doc, section);
    if (h < 0) return out;
    const qsizetype end = sectionEnd(doc, h);
    for (qsizetype i = h + 1; i < end; ++i)
        if (doc.lines[i].kind == Kind::Key && !out.contains(doc.lines[i].name, Qt::CaseInsensitive))
            out << doc.lines[i].name;
    return out;
}

int IniFile::parseCount() { return cache().parses(); }

}  // namespace zovran::ini
