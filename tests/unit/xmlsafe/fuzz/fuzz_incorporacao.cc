// libFuzzer target of the incorporation of another entity's file: the preparation of the copy
// (normalised start tag, cleaning), then the streaming walk of the prepared bytes as each of the
// three kinds of file, validating them against the fixture schema of the kind as the load does,
// into memory. Any byte string must end in rows, a refusal or one of the
// errors the walk documents; a crash, a leak, undefined behaviour, a resource opened by libxml2
// itself or a broken file reported as a clean load is a finding.
#include "core/incorporation/Destino.h"
#include "core/incorporation/Estado.h"
#include "core/incorporation/Percurso.h"
#include "core/incorporation/Preparacao.h"
#include "platform/db/Errors.h"
#include "platform/messages/MessageSink.h"
#include "platform/xmlsafe/XmlSafe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace zovran;
using namespace zovran::incorporation;

namespace {

// The one entity of the fuzzed files: local code 101, court code 101 (the generated files' own).
constexpr int kEntidade = 101;
constexpr int kExercicio = 2015;

Ambiente ambiente()
{
    Ambiente a;
    a.empresasDoCodigo = [](const QString& codigo) {
        return codigo.trimmed() == QString::number(kEntidade) ? QStringList{QString::number(kEntidade)} : QStringList{};
    };
    a.codZovranDe = [](const QString& empresa) { return empresa.trimmed() == QString::number(kEntidade) ? kEntidade : 0; };
    a.apagaTabela = [] {};
    a.contaCorrelacao = [](const QString& conta) { return conta; };
    a.inverteOrigem = [](const QString&) { return false; };
    a.planoTce = [] { return QHash<QString, QString>{}; };
    a.legenda = [](const QString&) {};
    a.linhaRecusada = [](const QString&, int, const QString&) {};
    return a;
}

// The month the file states (so that the walk of a seed of any month goes past the header); 3
// when it states none that could be chosen.
int mesDoArquivo(const QByteArray& bytes)
{
    static const QByteArray tag = "MesExercicio>";
    const qsizetype at = bytes.indexOf(tag);
    int mes = 0;
    for (qsizetype i = at + tag.size(); at >= 0 && i < bytes.size() && i < at + tag.size() + 2; ++i) {
        if (bytes.at(i) < '0' || bytes.at(i) > '9')
            break;
        mes = mes * 10 + (bytes.at(i) - '0');
    }
    return mes >= 1 && mes <= 14 ? mes : 3;
}

struct Desfecho {
    bool limpo = false; // returned without a stop (SITUACAO not 99) and without an exception
};

// The fixture schema the load would validate the copy against for a kind and mode (the layouts of
// 2015: the exercise, or the previous one in previous-year mode); none when the load would refuse
// the file before its walk (another kind's root, no root, no schema).
const QString kPastaXsd = QStringLiteral(ZOVRAN_FIXTURES_DIR "/xsd");

// Every fixture schema of the three kinds compiled once, before the first input is measured: a
// schema's own files are the only ones libxml2 may ask for, and it asks only while compiling.
void compilaEsquemas()
{
    static const bool compilados = [] {
        for (const char* sub : {"dadoscontabeis", "cadcontabeis"}) {
            const QDir d(kPastaXsd + QLatin1Char('/') + QLatin1String(sub));
            for (const QString& f : d.entryList({QStringLiteral("*.XSD")}, QDir::Files))
                xmlsafe::Schema::load(d.filePath(f), kPastaXsd);
        }
        return true;
    }();
    (void)compilados;
}

std::shared_ptr<const xmlsafe::Schema> esquemaDe(const QString& copia, TipoArquivo tipo, bool anterior)
{
    const QString& pasta = kPastaXsd;
    const int mexer = anterior ? kExercicio + 1 : kExercicio;
    const EscolhaEsquema e =
        escolheEsquema(copia, tipo, pasta, xmledit::standardLayoutNames(kExercicio), anterior, mexer);
    if (e.estado != EscolhaEsquema::Escolhido || !e.encontrado)
        return nullptr;
    return xmlsafe::Schema::load(e.caminho, pasta);
}

Desfecho percorre(const QString& copia, TipoArquivo tipo, int mes, bool anterior)
{
    EstadoCarga estado;
    estado.tipo = tipo;
    estado.mes = mes;
    estado.entidade = QString::number(kEntidade);
    estado.anterior = anterior;
    estado.ENTIDADE_ZOVRAN_PADRAO = kEntidade;
    estado.ANO_ATUAL = QString::number(anterior ? kExercicio + 1 : kExercicio);
    estado.EST = QStringLiteral("XX");
    Ambiente amb = ambiente();
    DestinoMemoria destino;
    msg::RecordingSink caixas;
    msg::ScopedSink instalada(caixas);
    Desfecho d;
    // The walk validates the copy as it reads it, as the load does.
    const std::shared_ptr<const xmlsafe::Schema> esquema = esquemaDe(copia, tipo, anterior);
    try {
        PERCORRE_XML(copia, estado, amb, destino, esquema.get());
        d.limpo = estado.SITUACAO != 99;
    } catch (const ErroConversao&) {
    } catch (const db::DbError&) {
    } catch (const std::runtime_error&) {
    }
    // A stopped walk shows its check's box and no second one; a walk that was not stopped shows none.
    if (caixas.messages().size() != (estado.SITUACAO == 99 ? 1u : 0u))
        std::abort();
    // A file the walk took whole is valid against the schema it walked it with.
    if (d.limpo && esquema && !xmlsafe::validateFile(copia, *esquema).ok())
        std::abort();
    if (d.limpo) {
        // Every row the sink holds was counted as written, and nothing else.
        qsizetype gravadas = 0;
        for (const auto& [tabela, contagem] : estado.contagens)
            gravadas += contagem.gravadas;
        if (gravadas != static_cast<qsizetype>(destino.linhas().size()))
            std::abort();
    }
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir pasta;
    static const QString copia = pasta.filePath(QStringLiteral("copia.xml"));
    const QByteArray original(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The copy as CopiaArquivo::prepara makes it: files of other producers normalised, then cleaned.
    QByteArray bytes = arquivoDoSistema(original)
        ? original : ALTERA_TOPO_XML(original, QStringLiteral("http://tribunal.example"), kExercicio);
    bytes = LIMPA_ARQUIVO(bytes);
    {
        QFile f(copia);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }

    compilaEsquemas();
    const int pedidos = xmlsafe::detail::loaderRequests();
    const bool legivel = xmlsafe::checkWellFormed(copia).ok();
    const int mes = mesDoArquivo(bytes);
    struct Passo {
        TipoArquivo tipo;
        bool anterior;
    } const passos[] = {
        {TipoArquivo::Cadastros, false},
        {TipoArquivo::Contabeis, false},
        {TipoArquivo::Correntes, false},
        {TipoArquivo::Contabeis, true},
        {TipoArquivo::Correntes, true},
    };
    for (const Passo& p : passos) {
        // A file that is not well formed is never loaded as if it were complete.
        if (percorre(copia, p.tipo, mes, p.anterior).limpo && !legivel)
            std::abort();
    }
    if (xmlsafe::detail::loaderRequests() != pedidos)
        std::abort(); // libxml2 tried to open something on its own
    return 0;
}
