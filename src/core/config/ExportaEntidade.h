#pragma once
// Export of the names of the client's entities, budget organs and executing units for the court's
// entity-register workbook. No spreadsheet application is driven: a new .xlsx is written with the
// sheets "ORG", "UO" and "UE" holding the names in column B from row 11 down, the cells the court's
// workbook expects, so the user can paste them there.
#include <QString>
#include <QStringList>

namespace zovran::config {

struct NomesExportacao {
    QStringList entidades;  // entities with expense rows, by type, each name once
    QStringList orgaos;     // organs with budget rows, by power and organ, each name once
    QStringList unidades;   // units with budget rows other than "00" whose name is not an organ's
};

// The three lists, read on the exercise connection of the data module.
NomesExportacao nomesExportacao();

// The first row written in each sheet (1-based, as the sheet shows it).
inline constexpr int LINHA_INICIAL = 11;

// Writes the workbook (replacing a file of that name only when the whole workbook was written).
// Returns false with the reason in *erro when it could not be written.
bool gravaPlanilha(const NomesExportacao& nomes, const QString& arquivo, QString* erro = nullptr);

enum class ResultadoExportacao {
    Nada,              // no file named
    PastaInexistente,  // the folder of the named file does not exist
    Recusada,          // the user said no
    Gravada,           // written
};

// The window's export: empty name does nothing; a missing folder shows "O Caminho da Planilha
// informado não existe !"; asks "Exportar Entidades para planilha?" (No the default); writes the
// workbook and shows the closing notice. A failure to read or write throws (the caller hands it
// to the application handler).
ResultadoExportacao exportaEntidades(const QString& arquivo);

}  // namespace zovran::config
