/*
 * Opens one of two connections, the named file's own or that of a data module created here, and
 * leaves cn_ pointing at it.
 */
#include "BaseExercicio.h"

#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"
#include "platform/db/Errors.h"

namespace zovran::cli {

void abreArquivoBanco(db::Connection& cn, const QString& arquivo) {
    db::ConnectParams p;
    p.database = arquivo;
    try {
        cn.open(p);
    } catch (const db::EngineError& e) {
        if (e.isFileNotFound())
            throw db::DbError(QStringLiteral("O banco de dados %1 não foi encontrado.").arg(arquivo));
        throw;
    }
}

BaseExercicio::BaseExercicio(const Context& ctx, const QString& opcao) {
    // Has to come first: enderecoTribunal reads the ZOVRAN.INI of this folder.
    data::setPastaExecutavel(ctx.configDir);
    if (const QString arquivo = ctx.option(opcao); !arquivo.isEmpty()) {
        abreArquivoBanco(proprio_, arquivo);
        cn_ = &proprio_;
        layouts::setCourtAddress(data::enderecoTribunal());
    } else {
        dm_ = std::make_unique<data::TDM>();
        // Borrowed from dm_, which must live as long as cn_ is used.
        cn_ = &dm_->Conexao.connection();
    }
}

}  // namespace zovran::cli
