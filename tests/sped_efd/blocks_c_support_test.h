#pragma once

// Set-up of the block C family tests: a component with block C opened with
// data, its findings collected, and the lines of one write.

#include "blocks_support_test.h"

#include "sped/efd/bloco_c.h"

namespace blockstest {

inline platform::Currency C(double v) {
    return platform::Currency::fromDouble(v);
}

struct BlocoC : Componente {
    efd::TBloco_C* c;
    QStringList achados;
    BlocoC(efd::TVersaoLeiauteSPEDFiscal AVer, int AAno, int AMes, const QString& AUF = QStringLiteral("SP"),
           efd::TIndPerfil APerfil = efd::TIndPerfil::pfPerfilA)
        : Componente(AVer, AAno, AMes, AUF), c(sped.Bloco_C()) {
        sped.Bloco_0()->Registro0000()->IND_PERFIL = APerfil;
        sped.SetOnError([this](const QString& AMsg) { achados << AMsg; });
        c->RegistroC001New()->IND_MOV = efd::TIndMov::imComDados;
    }
    // One pass of block C closed by C990.
    QStringList Escreve() {
        c->WriteRegistroC001();
        c->WriteRegistroC990();
        return c->Conteudo();
    }
    // The lines of one register code.
    QStringList Linhas(const char* AReg) const {
        QStringList r;
        for (const QString& l : c->Conteudo())
            if (l.startsWith(QStringLiteral("|%1|").arg(QLatin1String(AReg))))
                r << l;
        return r;
    }
};

} // namespace blockstest
