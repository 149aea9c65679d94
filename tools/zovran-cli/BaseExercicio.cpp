#include "BaseExercicio.h"

#include "core/data/UPath.h"
#include "core/layouts/node/LayoutNode.h"

namespace zovran::cli {

BaseExercicio::BaseExercicio(const Context& ctx, const QString& opcao) {
    data::setPastaExecutavel(ctx.configDir);
    if (const QString arquivo = ctx.option(opcao); !arquivo.isEmpty()) {
        db::ConnectParams p;
        p.database = arquivo;
        proprio_.open(p);
        cn_ = &proprio_;
        layouts::setCourtAddress(data::enderecoTribunal());
    } else {
        dm_ = std::make_unique<data::TDM>();
        cn_ = &dm_->Conexao.connection();
    }
}

}  // namespace zovran::cli
