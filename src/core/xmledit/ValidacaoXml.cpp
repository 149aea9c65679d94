#include "core/xmledit/ValidacaoXml.h"

#include "platform/messages/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace zovran::xmledit {

QString mensagemSemEsquema()
{
    return QStringLiteral("Arquivo sem esquema (XSD): somente a forma do XML foi verificada e está correta;"
                          " o arquivo não foi validado pelo layout.");
}

namespace {

// The text of a line of the file (from 1), as the parser's source text of an error.
QString sourceLine(const QString& path, int line)
{
    if (line <= 0)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray text;
    for (int i = 1; !f.atEnd(); ++i) {
        QByteArray l = f.readLine();
        if (i == line) {
            text = l;
            break;
        }
    }
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8.decode(text);
    if (utf8.hasError())
        s = QString::fromLatin1(text);
    return s.trimmed();
}

struct Aguarde {
    const std::function<void(const QString&)>& fn;
    void show(const QString& s) const { if (fn) fn(s); }
    ~Aguarde() { if (fn) fn(QString()); }
};

} // namespace

ValidacaoResultado validaArquivo(const ValidacaoPedido& p)
{
    ValidacaoResultado r;
    if (p.arquivo.isEmpty() || !QFileInfo(p.arquivo).isFile()) {
        r.mensagem = QStringLiteral("Informe qual xml você deseja validar!");
        msg::warning(r.mensagem);
        return r;
    }

    // Read the file (hardened: no DTD, no entities, no network) by streaming it: its form, then its
    // schema reference from the root element. A file of any size is never held in memory whole.
    QString location;
    xmlsafe::ValidationResult parsed;
    {
        Aguarde w{p.aguarde};
        w.show(QStringLiteral("Carregando Arquivo..."));
        parsed = xmlsafe::checkWellFormed(p.arquivo);
        // A DOCTYPE stops the tree parse at its start (the subset is never read): that parse names
        // the DOCTYPE's own line, where the streaming reader reports the line after it.
        if (parsed.doctypeRefused)
            xmlsafe::parseFileSafe(p.arquivo, &parsed);
        if (parsed.wellFormed)
            location = schemaReferenceOfFile(p.arquivo);
    }

    std::shared_ptr<const xmlsafe::Schema> schema;
    if (parsed.wellFormed && !location.isEmpty()) {
        SchemaChoice choice = chooseSchema(location, p.arquivo, p.pastaXsd, p.nomes);
        if (choice.kind == SchemaChoice::Missing) {
            msg::warning(QStringLiteral("Localize o arquivo ") + choice.path);
            const QString picked = p.localizaXsd ? p.localizaXsd() : QString();
            if (!picked.isEmpty()) {
                choice.kind = SchemaChoice::Found;
                choice.path = picked;
                // A schema the user chose: its includes and imports may use the XSD folder when it lies
                // there, otherwise the set of folders it sits in (the court's schemas import siblings).
                const QFileInfo pf(picked);
                choice.folder = !p.pastaXsd.isEmpty()
                        && pf.canonicalFilePath().startsWith(QFileInfo(p.pastaXsd).canonicalFilePath() + u'/')
                    ? p.pastaXsd
                    : pf.absoluteDir().absoluteFilePath(QStringLiteral(".."));
            }
        }
        if (choice.kind == SchemaChoice::Found) {
            QString error;
            schema = xmlsafe::Schema::load(choice.path, choice.folder, &error);
            if (!schema) {
                r.estado = ValidacaoResultado::ErroEsquema;
                r.mensagem = error;
                msg::error(error);
                return r;
            }
            r.esquema = schema->path();
        }
    }

    xmlsafe::ValidationResult v = parsed;
    if (parsed.wellFormed && schema) {
        Aguarde w{p.aguarde};
        w.show(QStringLiteral("Validando..."));
        v = xmlsafe::validateFile(p.arquivo, *schema);
    }

    if (v.ok()) {
        if (schema) {
            r.estado = ValidacaoResultado::Valido;
            r.mensagem = QStringLiteral("Arquivo validado!");
        } else {
            r.estado = ValidacaoResultado::SoForma;
            r.mensagem = mensagemSemEsquema();
        }
        msg::info(r.mensagem);
        return r;
    }

    r.estado = ValidacaoResultado::Invalido;
    const xmlsafe::ValidationError e = v.errors.isEmpty() ? xmlsafe::ValidationError{} : v.errors.first();
    r.linha = e.line;
    r.coluna = e.column;
    // The position arithmetic of the message and of the selection is kept with what libxml2 gives.
    r.mensagem = QStringLiteral("Arquivo inválido! \rLINHA:%1\rCARACTER NA POSIÇÃO:%2\rCAUSA DO ERRO:%3%4")
                     .arg(e.line)
                     .arg(e.column - 2)
                     .arg(e.message, sourceLine(p.arquivo, e.line));
    r.selLinha = e.line - 1;
    r.selColuna = e.column - 3;
    msg::warning(r.mensagem);
    return r;
}

} // namespace zovran::xmledit
