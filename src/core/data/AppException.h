#pragma once
// The application-wide exception handler and the database-error translator: English and
// technical texts of the data-access layer, the engine and the platform become Portuguese boxes.
//
// Kinds told apart by AppException, in this order:
//   1. db::EngineError whose engine code is in the code table: that table's message.
//   2. db::DatasetError (the data-access layer's own situations): the rules on its English text.
//   3. db::ConvertError, text::ConvertError and DecimalError: the conversion message.
//   4. AccessViolationError: a box only under a debugger.
//   5. any other std::exception (engine errors outside the code table among them: our one client
//      layer stands for both the engine components and the connection driver): the rules on its text.
#include <QString>
#include <exception>
#include <stdexcept>

namespace zovran::data {

// An invalid memory access detected by the program's own checks.
class AccessViolationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Makes AppException the handler for errors that no code catches (idempotent). The program's
// event loop (src/ui/app) and the command-line front call AppException when it is installed.
void INSTALA_TRATAMENTO_ERROS();
bool tratamentoInstalado();

// Shows at most one box for an error that no code caught, and returns. The reopening of the
// exercise connection after a lost connection is not guarded: its failure propagates.
void AppException(const std::exception& e);

// The box of an engine error code, if the code is in the table; true when a box was shown.
bool MENSAGEM_ERRO_FIREBIRD(long code, const QString& text);
// The text of that box (empty when the code is not in the table).
QString mensagemErroFirebird(long code, const QString& text);

// Shows the boxes that the database error text calls for; returns true. A deadlock asks the
// application to terminate after the remaining checks.
bool TRATA_ERRO_BANCO(const QString& text);

// A line feed and the characters of text from pos (0-based) up to and including the next double
// quote, or the end of the text.
QString TRECHO_ATE_ASPAS(const QString& text, int pos);

// The text of the structure-error box ("ERRO DE ESTRUTURA") of a "<dataset>: Field 'X' not found"
// failure: the field between the apostrophes, the dataset name before ": " and the maker's address.
QString textoCampoNaoEncontrado(const QString& mensagem);

// Upper case of the letters a to z only (accented letters keep their case).
QString maiusculasAscii(const QString& text);

// The support contact, its e-mail and the maker's download address: settings (ZOVRAN.INI,
// section SUPORTE, keys CONTATO, EMAIL, SITE_DOWNLOAD).
struct Suporte {
    QString contato, email, site;
};
Suporte suporte();

}  // namespace zovran::data
