#include "municipios.h"

#include "errors.h"

#include <QFile>
#include <QStringList>

namespace platform {

const QHash<int, TMunicipioIBGE>& MunicipiosIBGE() {
    static const QHash<int, TMunicipioIBGE> lista = [] {
        QFile f(QStringLiteral(":/platform/data/municipios-ibge.csv"));
        if (!f.open(QIODevice::ReadOnly))
            throw EFileError(QStringLiteral("Tabela interna \"%1\" não encontrada").arg(f.fileName()));
        QHash<int, TMunicipioIBGE> h;
        bool cabecalho = true;
        while (!f.atEnd()) {
            const QString linha = QString::fromUtf8(f.readLine()).trimmed();
            if (cabecalho) {
                cabecalho = false;
                continue;
            }
            if (linha.isEmpty())
                continue;
            const QStringList r = linha.split(QLatin1Char(';'));
            h.insert(r.value(0).toInt(), TMunicipioIBGE{r.value(1), r.value(2)});
        }
        return h;
    }();
    return lista;
}

TMunicipioIBGE MunicipioIBGE(int codigo) {
    try {
        return MunicipiosIBGE().value(codigo);
    } catch (const Exception&) {
        return {};
    }
}

} // namespace platform
