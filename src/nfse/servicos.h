#pragma once

#include <QString>

namespace nfse {

// The description of the item group * 100 + item of the national service
// list; empty for a key not in it.
QString DescricaoItemServico(int chave);

} // namespace nfse
