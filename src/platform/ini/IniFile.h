#pragma once
// Windows profile files (the suite's TULK.INI and the module's ZOVRAN.INI) with the behaviour of
// the Windows profile routines:
//  - section and key names match without regard to case and with blanks around them ignored;
//    a section name may hold "/", "." and blanks (the client's CNPJ names a section);
//  - the first section of a name and its first key of a name are the ones read;
//  - a value is read with the blanks around it removed, and one pair of enclosing quotes
//    ("..." or '...') removed;
//  - lines starting with ";" are comments; lines before the first section are kept but read
//    as belonging to no section;
//  - bytes are Windows-1252, lines end in CR LF (LF alone is accepted on reading).
// A file is parsed once and kept, by its canonical path, with the size and modification time
// (nanoseconds included) it had when it was read; every call checks both against the file and
// parses it again when either changed, so another writer's change is seen at the next call. A
// write through this class puts what it wrote in the cache at once.
// Every write goes to disk at once and changes only the line of the key it writes (or adds one
// line, or removes lines): every other byte of the file stays as it was.
#include <QString>
#include <QStringList>

namespace zovran::ini {

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }
    // True when the file exists.
    bool exists() const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // The text as an integer: decimal, or hexadecimal after "$" or "0x"; the default when the key
    // is missing or its text is not a 32-bit integer.
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    // readInteger(section, key, def ? 1 : 0) != 0: "0" is false, any other integer true, a text
    // that is not an integer gives the default.
    bool readBool(const QString& section, const QString& key, bool def = false) const;

    // Write the key's value, creating the file, the section and the key when missing. The value
    // is stored on one line: CR and LF in it become blanks. Return false when the file could not
    // be written (lastError() says why); the file is then unchanged.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    // Stored as "1" or "0".
    bool writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // Remove every section of the name with all of its lines. True also when there was none.
    bool eraseSection(const QString& section);
    // Remove the key (every line of that key name in the section that is read). True also when
    // there was none.
    bool deleteKey(const QString& section, const QString& key);

    // Section names in file order (each name once, spelled as first written).
    QStringList sections() const;
    // Key names of the section in file order (each name once).
    QStringList keys(const QString& section) const;

    const QString& lastError() const { return lastError_; }

    // How many times a file's bytes have been parsed in this process (the cache's misses).
    static int parseCount();

private:
    QString path_;
    mutable QString lastError_;
};

}  // namespace zovran::ini
