#pragma once

// Shared set-up of the block tests: a component whose 0000 gives layout,
// state and profile for a one-month period, and a field by field comparison
// of a written line.

#include "sped/efd/spedfiscal.h"

#include "platform/datetime.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>

namespace blockstest {

inline void EsperaCampos(const QString& ALinha, const QStringList& ACampos) {
    ASSERT_TRUE(ALinha.startsWith(u'|') && ALinha.endsWith(u'|')) << ALinha.toStdString();
    const QStringList campos = ALinha.mid(1, ALinha.size() - 2).split(u'|');
    EXPECT_EQ(campos.size(), ACampos.size()) << ALinha.toStdString();
    for (qsizetype i = 0; i < std::min(campos.size(), ACampos.size()); ++i)
        EXPECT_EQ(campos[i].toStdString(), ACampos[i].toStdString())
            << "campo " << i << " de " << ACampos.value(0).toStdString();
}

// The 9900 entries a block records below its opener, as "REG=count".
inline QStringList Entradas(const efd::TBlocoEFD& ABloco) {
    efd::TEntradasBloco9 entradas;
    ABloco.EntradasBloco9(entradas);
    QStringList r;
    for (const auto& e : entradas)
        r << QStringLiteral("%1=%2").arg(e.REG_BLC).arg(e.QTD_REG_BLC);
    return r;
}

struct Componente {
    efd::TSPEDFiscal sped;
    platform::TDateTime ini = 0;
    platform::TDateTime fim = 0;

    Componente(efd::TVersaoLeiauteSPEDFiscal AVer, int AAno, int AMes, const QString& AUF = QStringLiteral("SP")) {
        ini = platform::EncodeDate(AAno, AMes, 1);
        fim = platform::EncodeDate(AAno, AMes, QDate(AAno, AMes, 1).daysInMonth());
        sped.SetDT_INI(ini);
        sped.SetDT_FIN(fim);
        efd::TRegistro0000* r = sped.Bloco_0()->Registro0000New();
        r->COD_VER = AVer;
        r->UF = AUF;
    }
};

} // namespace blockstest
