#include "core/signon/ModuleNumber.h"

#include <QFileInfo>
#include <utility>

namespace zovran::signon {
namespace {

// The suite's executables and their module numbers. The module itself answers to its Windows file
// name and to the names of this build's executables.
constexpr std::pair<const char*, const char*> kModules[] = {
    {"TULK8.EXE", "1"},         {"CONTAS8.EXE", "2"},     {"NIVOLE8.EXE", "3"},        {"FOLHA8.EXE", "4"},
    {"TRIBUTOS8.EXE", "5"},     {"COMPRAS8.EXE", "6"},    {"PATRIMONIO8.EXE", "7"},    {"ALMOXARIFADO8.EXE", "8"},
    {"FROTA8.EXE", "9"},        {"PROTOCOLO8.EXE", "10"}, {"PLANEJAMENTO8.EXE", "11"}, {"TESOURARIA8.EXE", "12"},
    {"LICITACAO8.EXE", "13"},   {"CONTRATOS8.EXE", "14"}, {"PONTO8.EXE", "15"},        {"CONVENIOS8.EXE", "16"},
    {"ZOVRAN8_2015.EXE", "17"}, {"ZOVRAN", "17"},         {"ZOVRAN-CLI", "17"},        {"TRANSPARENCIA8.EXE", "18"},
    {"SIOPE8.EXE", "19"},       {"SIOPS8.EXE", "20"},     {"RPPS8.EXE", "21"},
};

}  // namespace

QString NUMERO_MODULO(const QString& executableFileName) {
    const QString name = QFileInfo(executableFileName).fileName().toUpper();
    for (const auto& [file, number] : kModules)
        if (name == QLatin1String(file)) return QString::fromLatin1(number);
    return QStringLiteral("0");
}

}  // namespace zovran::signon
