#include "core/xmledit/ValidacaoXml.h"

#include "core/xmledit/ErroXml.h"
#include "platform/messages/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace zovran::xmledit {

QString mensagemSemEsquema() {
    return QStringLiteral(
        "Arquivo sem esquema (XSD): somente a forma do XML foi verificada e está correta;"
        " o arquivo não foi validado pelo layout.");
}

namespace {

struct Aguarde {
    const std::function<void(const QString&)>& fn;
    void show(const QString& s) const {
        if (fn) fn(s);
    }
    ~Aguarde() {
        if (fn) fn(QString());
    }
};

}  // namespace

ValidacaoResultado validaArquivo(const ValidacaoPedido& p) {
    ValidacaoResultado r;
    if (p.arquivo.isEmpty() || !QFileInfo(p.arquivo).isFile()) {
        r.mensagem = QStringLiteral("Informe qual xml você deseja validar!");
        msg::warning(r.mensagem);
        return r;
    }

    // The file is read once, by the validating pass (hardened: no DTD, no entities, no network),
    // which also reports its form errors. Before it, only the root element is read, for the
    // schema location.
    QString location;
    {
        Aguarde w{p.aguarde};
        w.show(QStringLiteral("Carregando Arquivo..."));
        location = schemaReferenceOfFile(p.arquivo);
    }

    std::shared_ptr<const xmlsafe::Schema> schema;
    std::optional<xmlsafe::ValidationResult> formed;
    if (!location.isEmpty()) {
        SchemaChoice choice = chooseSchema(location, p.arquivo, p.pastaXsd, p.nomes);
        if (choice.kind == SchemaChoice::Missing) {
            // The user is asked for a schema only for a file that is well formed.
            formed = xmlsafe::checkWellFormed(p.arquivo);
            if (formed->wellFormed) {
                msg::warning(QStringLiteral("Localize o arquivo ") + choice.path);
                const QString picked = p.localizaXsd ? p.localizaXsd() : QString();
                if (!picked.isEmpty()) {
                    choice.kind = SchemaChoice::Found;
                    choice.path = picked;
                    choice.folder = allowedFolderOfPicked(picked, p.pastaXsd);
                }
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

    xmlsafe::ValidationResult v;
    if (schema || !formed) {
        Aguarde w{p.aguarde};
        w.show(QStringLiteral("Validando..."));
        v = schema ? xmlsafe::validateFile(p.arquivo, *schema) : xmlsafe::checkWellFormed(p.arquivo);
    } else {
        v = *formed;
    }
    // A DOCTYPE stops the tree parse at its start (the subset is never read): that parse names the
    // DOCTYPE's own line, where the streaming reader reports the line after it.
    if (v.doctypeRefused) xmlsafe::parseFileSafe(p.arquivo, &v);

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
    const xmlsafe::ValidationError e = v.firstError();
    r.linha = e.line;
    r.coluna = e.column;
    // The position arithmetic of the message and of the selection is kept with what libxml2
    // gives; a position it does not give is not shown.
    r.mensagem = mensagemArquivoInvalido(e, trechoDoArquivo(p.arquivo, e.line, e.column));
    r.selLinha = linhaSelecao(e);
    r.selColuna = colunaSelecao(e);
    msg::warning(r.mensagem);
    return r;
}

}  // namespace zovran::xmledit
