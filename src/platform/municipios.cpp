#include "municipios.h"

#include "errors.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringView>

namespace platform {

const QHash<int, TMunicipioIBGE>& MunicipiosIBGE() {
    static const QHash<int, TMunicipioIBGE> lista = [] {
        QFile f(QStringLiteral(":/platform/data/municipios-ibge.csv"));
        if (!f.open(QIODevice::ReadOnly))
            throw EFileError(QStringLiteral("Tabela interna \"%1\" não encontrada").arg(f.fileName()));
        // One decoding of the whole table, its lines and fields cut as views:
        // the first generation of a run reads it, and a string per line and
        // field cost more than the reading itself.
        const QString texto = QString::fromUtf8(f.readAll());
        QHash<int, TMunicipioIBGE> h;
        h.reserve(static_cast<qsizetype>(texto.count(QLatin1Char('\n'))));
        bool cabecalho = true;
        for (const QStringView bruta : QStringView(texto).tokenize(u'\n')) {
            const QStringView linha = bruta.trimmed();
            if (cabecalho) {
                cabecalho = false;
                continue;
            }
            if (linha.isEmpty())
                continue;
            const QList<QStringView> r = linha.split(u';');
            const auto campo = [&r](qsizetype i) { return i < r.size() ? r.at(i) : QStringView(); };
            h.insert(campo(0).toInt(), TMunicipioIBGE{campo(1).toString(), campo(2).toString()});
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
