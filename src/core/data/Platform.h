#pragma once
// The few platform services the data module's own routines use, in one place.
#include <QString>
#include <stdexcept>

#include "core/data/UPath.h"

namespace zovran::data {

// One key of an INI file (sections and keys without regard to case); def when missing.
QString lerIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& def);
// The folder of the running executable.
QString aplicacaoPasta();
// Opens and closes a throw-away connection; true when the open succeeded, otherwise (with falha
// given) why not. Never throws.
bool testaAbertura(const QString& localizacao, const Credenciais& credenciais, FalhaConexao* falha = nullptr);

// A password file that was refused; the text says why and names the file, never its contents.
class ArquivoSenhaError : public std::runtime_error {
public:
    explicit ArquivoSenhaError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Largest password file read.
constexpr qint64 kTamanhoMaximoArquivoSenha = 4096;

// The password kept in a file: its first line, trimmed; empty for an empty file name. Only a
// regular file (no pipe, device or folder) of at most kTamanhoMaximoArquivoSenha bytes that
// neither its group nor other users may read or write is read; any other file, or one that cannot
// be opened, throws ArquivoSenhaError.
QString lerArquivoSenha(const QString& arquivo);

}  // namespace zovran::data
