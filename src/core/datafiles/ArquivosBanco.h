#pragma once
// Small files kept in the exercise database (table XMLFORFILES), the recent-files list and the
// report-signature settings.
//
// A stored file is named by its file name without folder, in upper case; a file of the same name
// found on the local disk is taken into the table and then set aside beside itself as
// "_IMPORTADO_" + its name, so it is not taken again. Folder values may carry the "\" separators
// of the suite's settings: they are turned into the platform's separator only when the disk is
// touched. The folder of path code "D" is a parameter (the data module passes
// CAMINHO_POR_CODIGO("D")), as is the exercise connection.
//
// Writes run in a transaction of their own, committed when done. A failed write raises the
// database error to the caller (db::DbError): nothing is rolled back silently.
#include "platform/datapacket/DataPacket.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

namespace zovran::datafiles {

// "ARQZOVRANRECENTE.XML" and "ASSINATURA_RELATORIO.XML".
extern const QString ARQUIVO_RECENTES;
extern const QString ARQUIVO_ASSINATURA;

// The name under which a file is stored: without folder ("\" or "/"), letters a-z made upper case.
QString nomeArmazenado(const QString& fileName);
// The set-aside name of a local file: its folder + "_IMPORTADO_" + its file name as given.
QString nomeSeparado(const QString& fileName);

// Loads the target from the stored file of that name (a local file of the full name is taken in
// first and set aside). When nothing is stored the target is left as it was. A stored file that is
// not a readable packet raises datapacket::PacketError.
void LOAD_XML_DB(db::Connection& cn, datapacket::Table& target, const QString& fileName);
// Stores the table's current content under that name, then sets a local file of the full name
// aside (replacing an older set-aside copy).
void SAVE_XML_DB(db::Connection& cn, const datapacket::Table& table, const QString& fileName);
// Whether a file of that name is stored (a local file of the full name is taken in first and set
// aside, replacing an older set-aside copy).
bool XML_DB_EXISTE(db::Connection& cn, const QString& fileName);
// Deletes the stored file; false when the delete failed (no message).
bool XML_DB_DELETE(db::Connection& cn, const QString& fileName);

// Field definitions of the recent-files list (ARQUIVO text 255, DATAHORA date-time).
QList<datapacket::FieldDef> camposRecentes();
// Records a written file (its full name, compared exactly) at the end of the recent-files list in
// pastaD + "ARQZOVRANRECENTE.XML", with the date and time to the second; an earlier row of the same
// name is removed. now: the moment to record (invalid: the current one). When cdsRecente is given
// it receives the list as saved. An unreadable list raises datapacket::PacketError.
void XML_RECENTES(const QString& pastaD, const QString& fileName, datapacket::Table* cdsRecente = nullptr,
                  const QDateTime& now = {});

// Field definitions of the signature settings, in their order.
QList<datapacket::FieldDef> camposAssinatura();
// An entity's code as the signature settings keep it (COD_EMPRESA): every digit of the code, as a
// plain number without leading zeros ("007" gives "7", "10000" stays "10000"); "0" (the
// consolidated record) when there is no digit.
QString codigoAssinatura(const QString& codigoEmpresa);
// Loads the signature settings (stored as pastaD + "ASSINATURA_RELATORIO.XML"; an empty set is
// created and stored when there is none) into cdsAssinatura, filters it to the entity's row and
// answers whether printing may go on without the signature dialog. When the entity has no row the
// user is asked ("Definir Assinaturas?"): Yes answers false, No answers true. The filter stays set.
// The entity is looked up by codigoAssinatura of the code given.
bool VerificaAssinatura(db::Connection& cn, const QString& pastaD, const QString& codigoEmpresa,
                        datapacket::Table& cdsAssinatura);

}  // namespace zovran::datafiles
