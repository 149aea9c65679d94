#pragma once
// The writer through which every delivered XML file leaves (GRAVA_XML), with the version text of
// the program (VERSAO_PROGRAMA) and the output-folder test (VERIFICA_DIRETORIO).
//
// GRAVA_XML takes the document's text as lines (declaration on the first line, one tag per line),
// inserts the comment banner after the first line and applies its substitutions in one pass per
// line: the declaration gets encoding="ISO-8859-1", empty default-namespace declarations go, the
// trailing blank of the reconciliation and balances namespace values goes, a comma before a digit
// becomes a point, and for the closing months the root (and for "_14" the contas-correntes
// container and record elements) get the suffix. Bytes are Windows-1252 with CR LF after every
// line; the characters of the 0x80-0x9F range of Windows-1252, which ISO-8859-1 readers would take
// for control characters, are written as numeric character references.
//
// The lines may come all at once (a QStringList) or one by one through a LineSink: a generator
// streams its document into an ArquivoXml, so that a large file is never held whole in memory.
#include "platform/files/DeliveredFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

namespace zovran::xml {

// The file could not be created or written: "Não foi possível gravar o arquivo <path>. " and the
// system's reason in Portuguese (platform/files/DeliveredFile.h). The previous file of that name,
// if any, is left as it was.
class FileCreateError : public std::runtime_error {
public:
    explicit FileCreateError(const QString& message, files::FailureKind kind = files::FailureKind::Other);
    const QString& message() const { return message_; }
    files::FailureKind kind() const { return kind_; }
    // The file is held by another program (the court's collector, say), which may let it go.
    bool emUso() const { return kind_ == files::FailureKind::InUse; }

private:
    QString message_;
    files::FailureKind kind_;
};

// The 34 contas-correntes record element names, by kind number.
const std::array<QString, 34>& nomesRegistrosContasCorrentes();

// The seven banner lines inserted after the document's first line.
QStringList bannerLines();

// Takes a document's text one line at a time (without the line break), in order. A line whose
// characters are all ASCII may come as its bytes instead (lineAscii), as the document's serializer
// holds it; a sink that takes only UTF-16 gets it widened.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void line(QStringView text) = 0;
    virtual void lineAscii(QByteArrayView text) { line(QString::fromLatin1(text)); }
};

// A delivered file being written: each line passes the writer's substitutions on its way into a
// temporary file in the target folder. finish() renames it over the target and calls the
// recent-files hook; abandon() (or destroying an unfinished file) removes the temporary file, so
// an earlier file of that name stays as it was. A file that cannot be created or written is
// reported by finish() with FileCreateError, at the point where the whole text has been handed
// over; the lines after the failure are dropped. The bytes are written, and synced as the file
// grows, on threads of the file's own while the lines come; finish() syncs what is left before
// the rename.
class ArquivoXml : public LineSink {
public:
    ArquivoXml(const QString& fileName, const QString& suffix);
    ~ArquivoXml() override;
    ArquivoXml(const ArquivoXml&) = delete;
    ArquivoXml& operator=(const ArquivoXml&) = delete;

    void line(QStringView text) override;
    void lineAscii(QByteArrayView text) override;
    void finish();
    void abandon();
    const QString& fileName() const { return fileName_; }

private:
    struct Impl;
    QString fileName_;
    std::unique_ptr<Impl> d_;
};

// The delivered bytes of a document's lines (what GRAVA_XML writes).
QByteArray textoArquivoXml(const QStringList& lines, const QString& suffix);

// Writes the file (through a temporary file in the target folder renamed over the target once
// complete) and then calls the recent-files hook with the file name as the file system takes it
// (a stored "\" path converted). Throws FileCreateError.
void GRAVA_XML(const QStringList& lines, const QString& fileName, const QString& suffix);

// The data module installs the recent-files operation here (XML_RECENTES); empty: none.
void setRecentFilesHook(std::function<void(const QString&)> hook);

// Blank prefix: "8.15.1.0"; otherwise prefix + " (" + version + ")".
QString VERSAO_PROGRAMA(const QString& prefix = {});

// Without create: whether the folder exists. With create: makes every missing level and returns
// whether the folder exists afterwards.
bool VERIFICA_DIRETORIO(const QString& folder, bool create);

}  // namespace zovran::xml
