// Block I: creation and reset, the opener and closer writers and the 9900 entries.

#include "bloco_i.h"

#include "sped/txt/validators.h"

namespace contrib {

// Construction goes through CriaRegistros, so a new block and one that is reset start from the
// same state. A virtual call made in a constructor runs this class's own version, so an override
// in a further derived class would not take part here.
TBloco_I::TBloco_I() {
    CriaRegistros();
}

// As in the constructor, the virtual call stops at this class, since any more derived part is
// already gone by now.
TBloco_I::~TBloco_I() {
    LiberaRegistros();
}

// Besides building the block again this brings the counters back to zero; the initialisers in the
// header cover only the first construction.
void TBloco_I::CriaRegistros() {
    CriaAberturaEncerramento();
    // Walks the counters by address so that one assignment resets them all. A counter added to the
    // class must be added here too, or its total from one run would carry over into the next run's
    // block 9 entries.
    for (int* c : {&RegistroI010Count, &RegistroI100Count, &RegistroI199Count, &RegistroI200Count, &RegistroI299Count,
                   &RegistroI300Count, &RegistroI399Count})
        *c = 0;
}

// The counters keep their values here; only CriaRegistros zeroes them.
void TBloco_I::LiberaRegistros() {
    LiberaAberturaEncerramento();
}

// --- builders ---

TRegistroI010* TBloco_I::RegistroI010New() {
    return FAbertura->RegistroI010.New();
}
// The new I100 goes under the I010 that UltimoItem yields, so parents must be added before their
// children and a child cannot be aimed at an earlier parent.
TRegistroI100* TBloco_I::RegistroI100New() {
    return UltimoItem(FAbertura->RegistroI010)->RegistroI100.New();
}
TRegistroI199* TBloco_I::RegistroI199New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroI010)->RegistroI100)->RegistroI199.New();
}
TRegistroI200* TBloco_I::RegistroI200New() {
    return UltimoItem(UltimoItem(FAbertura->RegistroI010)->RegistroI100)->RegistroI200.New();
}
// Needs an I010, an I100 and an I200 in place already, as each step down the chain starts from the
// item found at the level above.
TRegistroI299* TBloco_I::RegistroI299New() {
    return UltimoItem(UltimoItem(UltimoItem(FAbertura->RegistroI010)->RegistroI100)->RegistroI200)->RegistroI299.New();
}
TRegistroI300* TBloco_I::RegistroI300New() {
    return UltimoItem(UltimoItem(UltimoItem(FAbertura->RegistroI010)->RegistroI100)->RegistroI200)->RegistroI300.New();
}
TRegistroI399* TBloco_I::RegistroI399New() {
    return UltimoItem(
               UltimoItem(UltimoItem(UltimoItem(FAbertura->RegistroI010)->RegistroI100)->RegistroI200)->RegistroI300)
        ->RegistroI399.New();
}

// --- writers ---

// Written in one or several calls: the opener once, the I010 from those
// already written on, and the I100, I300 and I399 lists emptied once written.
void TBloco_I::WriteRegistroI001() {
    // Without an opener object there is no tree to walk, so the call writes nothing.
    if (!FAbertura)
        return;
    // The line count marks whether the block has been started: at 0 the opener goes out, while a
    // later call that finds, say, 4 lines skips it and goes on with the records.
    if (QtdLinhas() == 0)
        EscreveAbertura("I001");
    if (ComDados())
        WriteRegistroI010(FAbertura.get());
}

void TBloco_I::WriteRegistroI010(TRegistroI001* ARegistroI001) {
    // The first callback writes the I010's own line, the second its children. Only the second
    // takes the record by mutable reference, because WriteRegistroI100 empties the list below it.
    EscreveListaParcial(
        ARegistroI001->RegistroI010, RegistroI010Count,
        [&](const TRegistroI010& r) {
            // The result of Check is not looked at here: unless it throws, the I010 line below is
            // still added, with the CNPJ as it was given.
            Check(sped::funChecaCNPJ(r.CNPJ),
                  QStringLiteral("(I-010) ESTABELECIMENTO: O CNPJ \"%1\" digitado é inválido!"), r.CNPJ);
            AddLinha(Reg("I010") + s(r.CNPJ, 14) + i(r.IND_ATIV, 2) + s(r.INFO_COMPL));
        },
        [&](TRegistroI010& r) { WriteRegistroI100(r); });
}

void TBloco_I::WriteRegistroI100(TRegistroI010& ARegistroI010) {
    // The callback writes the I199 and I200 children while the I100 still exists, so the whole
    // branch is out before the item is dropped.
    EscreveEsvaziando(ARegistroI010.RegistroI100, RegistroI100Count, [&](TRegistroI100& r) {
        // Fields are known by position alone, so the order of these terms is the record layout;
        // moving one shifts the meaning of those after it.
        AddLinha(Reg("I100")                              //
                 + mReal(r.VL_REC)                        //
                 + e(CstPisCofinsToStr(r.CST_PIS_COFINS)) //
                 + mReal(r.VL_TOT_DED_GER)                //
                 + mReal(r.VL_TOT_DED_ESP)                //
                 + mReal(r.VL_BC_PIS)                     //
                 + mReal(r.ALIQ_PIS)                      //
                 + mReal(r.VL_PIS)                        //
                 + mReal(r.VL_BC_COFINS)                  //
                 + mReal(r.ALIQ_COFINS)                   //
                 + mReal(r.VL_COFINS)                     //
                 + s(r.INFO_COMPL));
        EscreveProcessos("I199", r.RegistroI199, RegistroI199Count);
        WriteRegistroI200(r);
    });
}

void TBloco_I::WriteRegistroI200(TRegistroI100& ARegistroI100) {
    // This list is not emptied on its own, unlike I100 and I300: it belongs to an I100, which goes
    // away with it once written.
    EscreveLista(ARegistroI100.RegistroI200, RegistroI200Count, [&](TRegistroI200& r) {
        AddLinha(Reg("I200")          //
                 + s(r.NUM_CAMPO, 2)  //
                 + s(r.COD_DET, 5)    //
                 + mReal(r.DET_VALOR) //
                 + s(r.COD_CTA)       //
                 + s(r.INFO_COMPL));
        EscreveProcessos("I299", r.RegistroI299, RegistroI299Count);
        WriteRegistroI300(r);
    });
}

void TBloco_I::WriteRegistroI300(TRegistroI200& ARegistroI200) {
    EscreveEsvaziando(ARegistroI200.RegistroI300, RegistroI300Count, [&](TRegistroI300& r) {
        AddLinha(Reg("I300")          //
                 + s(r.COD_COMP)      //
                 + mReal(r.DET_VALOR) //
                 + s(r.COD_CTA)       //
                 + s(r.INFO_COMPL));
        EscreveProcessos("I399", r.RegistroI399, RegistroI399Count);
        // Must come after the I399 lines are written, as clearing first would lose them.
        r.RegistroI399.Clear();
    });
}

void TBloco_I::WriteRegistroI990() {
    if (FEncerramento)
        AddEncerramento("I990");
}

// The counters grow as lines are written, so this gives true totals only after the writers have
// run.
void TBloco_I::RegistrosBloco9(TEntradasBloco9& AEntradas) const {
    EntradaSeHouver(AEntradas, "I010", RegistroI010Count);
    EntradaSeHouver(AEntradas, "I100", RegistroI100Count);
    EntradaSeHouver(AEntradas, "I199", RegistroI199Count);
    EntradaSeHouver(AEntradas, "I200", RegistroI200Count);
    EntradaSeHouver(AEntradas, "I299", RegistroI299Count);
    EntradaSeHouver(AEntradas, "I300", RegistroI300Count);
    EntradaSeHouver(AEntradas, "I399", RegistroI399Count);
}

} // namespace contrib
