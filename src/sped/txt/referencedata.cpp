/*
 * Builds two lookup tables, each on its first use, and keeps them until the program ends. The
 * municipality set copies the keys of the platform's map; the postal-code ranges are parsed from
 * an embedded CSV. Both live in function-local statics, so concurrent first calls build each one
 * once, and a throw from readCsv leaves the ranges unbuilt for the next call to retry.
 */
#include "referencedata.h"

#include "platform/errors.h"
#include "platform/municipios.h"

#include <QFile>

namespace sped {
namespace {

// Data lines of a ";" separated UTF-8 resource, header skipped.
QList<QStringList> readCsv(const QString& resource) {
    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::EFileError(QStringLiteral("Tabela interna \"%1\" não encontrada").arg(resource));
    QList<QStringList> rows;
    bool header = true;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (header) {
            header = false;
            continue;
        }
        if (!line.isEmpty())
            rows.append(line.split(QLatin1Char(';')));
    }
    return rows;
}

} // namespace

const QSet<int>& MunicipiosIBGE() {
    static const QSet<int> codes = [] {
        QSet<int> s;
        for (auto it = platform::MunicipiosIBGE().cbegin(); it != platform::MunicipiosIBGE().cend(); ++it)
            s.insert(it.key());
        return s;
    }();
    return codes;
}

const QHash<QString, QList<FaixaCEP>>& FaixasCEP() {
    static const QHash<QString, QList<FaixaCEP>> ranges = [] {
        QHash<QString, QList<FaixaCEP>> h;
        // Rows of one state accumulate under its key. A missing or non-numeric column reads as 0
        // instead of raising an error.
        for (const QStringList& r : readCsv(QStringLiteral(":/sped/data/cep-faixas-uf.csv")))
            h[r.value(0)].append(FaixaCEP{r.value(1).toInt(), r.value(2).toInt()});
        return h;
    }();
    return ranges;
}

} // namespace sped
