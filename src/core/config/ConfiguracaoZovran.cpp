/*
 * Loads and saves the settings kept in the ini file: the output folder and SIAFI choice in a
 * section named after the client's CNPJ, the two collector paths in a shared section. The folder
 * and collector keys end in the year, so each exercise has its own. The SIAFI choice is saved both
 * as text and as a position in a list embedded as a resource, and reading prefers the position.
 */
#include "core/config/ConfiguracaoZovran.h"

#include <QFile>

#include "core/comum/Inteiro.h"
#include "core/data/BaseDados.h"
#include "core/data/Platform.h"
#include "core/data/UPath.h"
#include "platform/ini/IniFile.h"

// The resource of the SIAFI list lives in this static library; it must be registered by hand.
static void registraRecursoSiafi() { Q_INIT_RESOURCE(siafi); }

namespace zovran::config {

namespace {

// For 2015 the key is DIR2015.
QString chaveDir(const QString& ano) { return QStringLiteral("DIR") + ano; }
QString chaveTeste(const QString& ano) { return QStringLiteral("FILETESTE") + ano; }
QString chaveProducao(const QString& ano) { return QStringLiteral("FILEPRODUCAO") + ano; }

QStringList carregaListaSiafi() {
    // Must run before the file is opened, or the resource path may not be found. The helper stands
    // outside the namespace because Q_INIT_RESOURCE can't be used inside one.
    registraRecursoSiafi();
    QFile f(QStringLiteral(":/config/siafi-municipios-sp.txt"));
    QStringList out;
    // The list stays empty, and every text is then treated as typed by hand.
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        QByteArray l = linha;
        if (l.endsWith('\r')) l.chop(1);
        // Skipped lines take no position, so positions count the non-empty lines from 0.
        if (!l.isEmpty()) out << QString::fromLatin1(l);
    }
    return out;
}

}  // namespace

QString anoExercicio() {
    if (!data::ANO_EXERCICIO.isEmpty()) return data::ANO_EXERCICIO;
    return data::lerTulkIni(QStringLiteral("ano"));
}

QString comBarraFinal(const QString& pasta) {
    // Empty stays empty: a lone backslash would point at the root of the drive.
    if (pasta.isEmpty() || pasta.endsWith('\\') || pasta.endsWith('/')) return pasta;
    return pasta + '\\';
}

Configuracao lerConfiguracao(const QString& cnpj, const QString& ano) {
    Configuracao cfg;
    lerConfiguracao(cnpj, ano, cfg);
    return cfg;
}

void lerConfiguracao(const QString& cnpj, const QString& ano, Configuracao& cfg) {
    // Starts from the defaults, so nothing of an earlier client survives, even when the ini file
    // doesn't exist.
    cfg = Configuracao();
    const ini::IniFile ini(data::arquivoZovranIni());
    if (!ini.exists()) return;
    cfg.pastaSaida = ini.readString(cnpj, chaveDir(ano));
    cfg.coletorTeste = ini.readString(SECAO_PATH, chaveTeste(ano));
    cfg.coletorProducao = ini.readString(SECAO_PATH, chaveProducao(ano));
    const QString texto = ini.readString(cnpj, CHAVE_SIAFI_CODIGO);
    // Set before the position is parsed, so cfg already holds the stored text if that step fails.
    cfg.siafi = texto;
    const int item = comum::inteiroOuFalha(ini.readString(cnpj, CHAVE_SIAFI_ITEM, QStringLiteral("-1")));
    const QStringList& lista = listaSiafi();
    // A valid position overrides the stored text. The default of -1 for a missing key falls to the
    // other branch.
    if (item >= 0 && item < lista.size()) {
        cfg.siafi = lista.at(item);
        cfg.siafiItem = item;
    } else {
        // No position: the text stored is what the user typed; keep it.
        cfg.siafi = texto;
        cfg.siafiItem = posicaoSiafi(texto);
    }
}

// Fills an empty output folder with the default and returns true only then. Without a CNPJ there
// is no section to save it in, so it stays in cfg alone.
bool completaPastaSaida(Configuracao& cfg, const QString& cnpj, const QString& ano) {
    if (!cfg.pastaSaida.isEmpty()) return false;
    cfg.pastaSaida = data::CAMINHO_POR_CODIGO(QStringLiteral("D"));
    if (!cnpj.trimmed().isEmpty())
        ini::IniFile(data::arquivoZovranIni()).writeString(cnpj, chaveDir(ano), cfg.pastaSaida);
    return true;
}

bool gravaConfiguracao(Configuracao& cfg, const QString& cnpj, const QString& ano, QString* erro) {
    cfg.pastaSaida = comBarraFinal(cfg.pastaSaida);
    ini::IniFile ini(data::arquivoZovranIni());
    // Without a client (no CNPJ known) there is no client section to write; the shared keys still are.
    const bool cliente = !cnpj.trimmed().isEmpty();
    // The chain stops at the first write that fails; the keys written before it keep their new
    // values.
    const bool ok = (!cliente || ini.writeString(cnpj, chaveDir(ano), cfg.pastaSaida)) &&
                    ini.writeString(SECAO_PATH, chaveTeste(ano), cfg.coletorTeste) &&
                    ini.writeString(SECAO_PATH, chaveProducao(ano), cfg.coletorProducao) &&
                    (!cliente || (ini.writeString(cnpj, CHAVE_SIAFI_CODIGO, cfg.siafi) &&
                                  ini.writeInteger(cnpj, CHAVE_SIAFI_ITEM, cfg.siafiItem)));
    if (!ok && erro) *erro = ini.lastError();
    return ok;
}

const QStringList& listaSiafi() {
    // Loaded on first use and kept. Saved positions refer to this order, so a line inserted in the
    // resource shifts the choices already stored.
    static const QStringList lista = carregaListaSiafi();
    return lista;
}

int posicaoSiafi(const QString& texto) {
    if (texto.isEmpty()) return -1;
    // Exact, case-sensitive match; -1 when the text isn't in the list.
    return int(listaSiafi().indexOf(texto));
}

// Takes characters 30 to 33 of a list entry, so it depends on the fixed column layout; a shorter
// entry gives empty text.
QString codigoMunicipio(const QString& entrada) { return entrada.mid(29, 4).trimmed(); }

QString enderecoTribunal() { return data::enderecoTribunal(); }

QString urlPlanilhaEntidades() { return enderecoTribunal() + CAMINHO_PLANILHA_ENTIDADES; }

}  // namespace zovran::config
