// Block P: creation and reset, the opener and closer writers and the 9900 entries.

#include "bloco_p.h"

#include "sped/txt/validators.h"

namespace contrib {

// CriaRegistros is virtual, but called from a constructor it resolves to this class's version,
// never to an override in a derived class.
TBloco_P::TBloco_P() {
    CriaRegistros();
}

TBloco_P::~TBloco_P() {
    LiberaRegistros();
}

// Also serves as the reset. The counters already start at zero in a new object, so the loop
// matters on later calls, when they still hold the previous run. A new register's counter must be
// added to this list.
void TBloco_P::CriaRegistros() {
    CriaAberturaEncerramento();
    for (int* c : {&RegistroP010Count, &RegistroP100Count, &RegistroP110Count, &RegistroP199Count, &RegistroP200Count,
                   &RegistroP210Count})
        *c = 0;
}

// Leaves the counters alone; only CriaRegistros clears them.
void TBloco_P::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

// --- builders ---

TRegistroP010* TBloco_P::RegistroP010New() {
    return FAbertura->RegistroP010.New();
}
TRegistroP100* TBloco_P::RegistroP100New() {
    // Attaches the new record to the P010 added last, so a P010 must exist first and all its
    // children must be added before the next P010.
    return UltimoItem(FAbertura->RegistroP010)->RegistroP100.New();
}
TRegistroP110* TBloco_P::RegistroP110New() {
    // Follows the last P010 and then its last P100. After a new P010, a new P100 is needed before
    // this call, because the earlier P100 belongs to the previous establishment.
    return UltimoItem(UltimoItem(FAbertura->RegistroP010)->RegistroP100)->RegistroP110.New();
}
TRegistroP199* TBloco_P::RegistroP199New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroP010)->RegistroP100)->RegistroP199.New();
}
TRegistroP200* TBloco_P::RegistroP200New() {
    // Hangs directly from P001, so it can be called before, between or after the P010 builders.
    return FAbertura->RegistroP200.New();
}
TRegistroP210* TBloco_P::RegistroP210New() {
    return UltimoItem(FAbertura->RegistroP200)->RegistroP210.New();
}

// --- writers ---

// Every P010 group stands before every P200 group, whatever the order the
// records were added in.
void TBloco_P::WriteRegistroP001() {
    if (!FAbertura)
        return;
    EscreveAbertura("P001");
    // The opener is written either way; only the records below it depend on ComDados().
    if (ComDados()) {
        WriteRegistroP010(FAbertura.get());
        WriteRegistroP200(FAbertura.get());
    }
}

void TBloco_P::WriteRegistroP990() {
    if (FEncerramento)
        AddEncerramento("P990");
}

void TBloco_P::WriteRegistroP010(TRegistroP001* ARegistroP001) {
    EscreveLista(ARegistroP001->RegistroP010, RegistroP010Count, [&](TRegistroP010& r) {
        // The CNPJ is checked before its line is added, and the value itself fills the %1 of the
        // message.
        Check(sped::funChecaCNPJ(r.CNPJ), QStringLiteral("(P-010) ESTABELECIMENTO: O CNPJ \"%1\" digitado é inválido!"),
              r.CNPJ);
        AddLinha(Reg("P010") + s(r.CNPJ, 14));
        // Called from inside the lambda so that an establishment's P100 lines follow its own P010.
        WriteRegistroP100(&r);
    });
}

// ALIQ_CONT takes 4 decimals where the mask gives none ("#"), like an amount otherwise.
void TBloco_P::WriteRegistroP100(TRegistroP010* ARegistroP010) {
    EscreveLista(ARegistroP010->RegistroP100, RegistroP100Count, [&](TRegistroP100& r) {
        AddLinha(Reg("P100")                //
                 + d(r.DT_INI)              //
                 + d(r.DT_FIM)              //
                 + m(r.VL_REC_TOT_EST)      //
                 + s(r.COD_ATIV_ECON)       //
                 + m(r.VL_REC_ATIV_ESTAB)   //
                 + m(r.VL_EXC)              //
                 + m(r.VL_BC_CONT)          //
                 + LFill(r.ALIQ_CONT, 0, 4) //
                 + m(r.VL_CONT_APU)         //
                 + s(r.COD_CTA)             //
                 + s(r.INFO_COMPL));
        // Both child lists belong to the same P100, and all its P110 lines come before its P199
        // lines.
        WriteRegistroP110(&r);
        WriteRegistroP199(&r);
    });
}

void TBloco_P::WriteRegistroP110(TRegistroP100* ARegistroP100) {
    EscreveLista(ARegistroP100->RegistroP110, RegistroP110Count, [&](const TRegistroP110& r) {
        AddLinha(Reg("P110")      //
                 + s(r.NUM_CAMPO) //
                 + s(r.COD_DET)   //
                 + m(r.DET_VALOR) //
                 + s(r.INF_COMPL));
    });
}

void TBloco_P::WriteRegistroP199(TRegistroP100* ARegistroP100) {
    EscreveLista(ARegistroP100->RegistroP199, RegistroP199Count,
                 [&](const TRegistroP199& r) { AddLinha(Reg("P199") + s(r.NUM_PROC) + s(r.IND_PROC)); });
}

void TBloco_P::WriteRegistroP200(TRegistroP001* ARegistroP001) {
    EscreveLista(ARegistroP001->RegistroP200, RegistroP200Count, [&](TRegistroP200& r) {
        AddLinha(Reg("P200")            //
                 + s(r.PER_REF)         //
                 + m(r.VL_TOT_CONT_APU) //
                 + m(r.VL_TOT_AJ_REDUC) //
                 + m(r.VL_TOT_AJ_ACRES) //
                 + m(r.VL_TOT_CONT_DEV) //
                 + s(r.COD_REC));
        // Keeps each P200 together with its own adjustments.
        WriteRegistroP210(&r);
    });
}

void TBloco_P::WriteRegistroP210(TRegistroP200* ARegistroP200) {
    EscreveLista(ARegistroP200->RegistroP210, RegistroP210Count, [&](const TRegistroP210& r) {
        AddLinha(Reg("P210")     //
                 + s(r.IND_AJ)   //
                 + m(r.VL_AJ)    //
                 + s(r.COD_AJ)   //
                 + s(r.NUM_DOC)  //
                 + s(r.DESCR_AJ) //
                 + d(r.DT_REF));
    });
}

// Reads the counters the writers raise, so the entries are right only after the block has been
// written. A new register needs an entry here as well as a place in the reset in CriaRegistros.
void TBloco_P::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "P010", RegistroP010Count);
    EntradaSeHouver(AEntradas, "P100", RegistroP100Count);
    EntradaSeHouver(AEntradas, "P110", RegistroP110Count);
    EntradaSeHouver(AEntradas, "P199", RegistroP199Count);
    EntradaSeHouver(AEntradas, "P200", RegistroP200Count);
    EntradaSeHouver(AEntradas, "P210", RegistroP210Count);
}

} // namespace contrib
