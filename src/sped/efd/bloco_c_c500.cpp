// Writers of the utility bills: C500 (its line grows with the layout) with
// its items C510, analytic totals C590 (C591) and observations C595 (C597).

#include "bloco_c.h"
#include "bloco_c_campos.h"

#include "sped/txt/validators.h"

namespace efd {

using enum TIndOper;
using enum TIndPerfil;
using enum TVersaoLeiauteSPEDFiscal;

namespace {

// The models of a utility bill, compared ignoring case.
bool ModeloDeConta(const QString& AModelo) {
    // The match covers the whole code, so "06" passes while "6" or an empty model does not. The
    // loop stops at the first hit.
    for (const char* m : {"06", "28", "29", "66"})
        if (AModelo.compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Validates each bill, builds its line in pieces, then lets the three child writers emit what
// hangs below it. Records sit in the file under their parent purely by position, so each C500 must
// be followed by its own C510, C590 and C595 before the next C500 starts. The list is emptied at
// the end, so a second call with the same RegC001 writes nothing until new bills are added.
void TBloco_C::WriteRegistroC500(TRegistroC001* RegC001) {
    auto& lista = RegC001->RegistroC500;
    int n = 0;
    for (auto& r : lista) {
        Check(ModeloDeConta(r->COD_MOD),
              QStringLiteral("Registro C500 : O código do modelo \"%1\" não está na lista de valores válidos \"%2\" !"),
              r->COD_MOD, QStringLiteral("[06, 28, 29, 66]"));
        // The model goes in along with the consumption class because the set of accepted codes
        // depends on it: the message gives 01 to 08 for models 06 and 28, and a separate table for
        // 29.
        Check(sped::funChecaCOD_CONS(r->COD_MOD, r->COD_CONS),
              QStringLiteral("Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores "
                             "válidos são \"%1\". Se o modelo for 29 (água canalizada), o valor deve constar da Tabela "
                             "4.4.2 do Ato COTEPE/ICMS nº 09, de 18 de abril de 2008. !"),
              QStringLiteral("[01, 02, 03, 04, 05, 06, 07, 08]"));

        const QString sit = CodSitToStr(r->COD_SIT);
        const QString grupoTensao = GrupoTensaoToStr(r->COD_GRUPO_TENSAO);
        const int ligacao = TipoLigacaoToInt(r->TP_LIGACAO);
        // Only model 66 carries a purpose of issue. For a model 06 bill FIN_DOCe becomes an empty
        // string even when the record holds a value, but the field itself still takes its place in
        // the line.
        const QString finDoce =
            r->COD_MOD == QLatin1String("66") ? FinalidadeEmissaoDocEletToStr(r->FIN_DOCe) : QString();
        // The recipient indicator applies to outgoing operations only. An incoming bill gets 0
        // here whatever IND_DEST says, and the later LFill receives that 0 with its last argument
        // true.
        const int indDest = r->IND_OPER == tpSaidaPrestacao ? IndicadorDestinatarioAcessanteToInt(r->IND_DEST) : 0;

        // The fields are positional, so their order is the record layout: 26 of them follow the
        // record code in this first part. VL_PIS and VL_COFINS pass true as last argument, which
        // leaves a zero amount empty, whereas the other amounts use the default.
        QString linha = Reg("C500") + LFill(Ord(r->IND_OPER)) + // IND_OPER
                        LFill(Ord(r->IND_EMIT)) +               // IND_EMIT
                        LFill(r->COD_PART) +                    // COD_PART
                        LFill(r->COD_MOD, 2) +                  // COD_MOD
                        LFill(sit) +                            // COD_SIT
                        LFill(r->SER) +                         // SER
                        LFill(r->SUB) +                         // SUB
                        LFill(r->COD_CONS) +                    // COD_CONS
                        LFill(r->NUM_DOC, 9) +                  // NUM_DOC
                        LFillDate(r->DT_DOC) +                  // DT_DOC
                        LFillDate(r->DT_E_S) +                  // DT_E_S
                        LFill(r->VL_DOC) +                      // VL_DOC
                        LFill(r->VL_DESC) +                     // VL_DESC
                        LFill(r->VL_FORN) +                     // VL_FORN
                        LFill(r->VL_SERV_NT) +                  // VL_SERV_NT
                        LFill(r->VL_TERC) +                     // VL_TERC
                        LFill(r->VL_DA) +                       // VL_DA
                        LFill(r->VL_BC_ICMS) +                  // VL_BC_ICMS
                        LFill(r->VL_ICMS) +                     // VL_ICMS
                        LFill(r->VL_BC_ICMS_ST) +               // VL_BC_ICMS_ST
                        LFill(r->VL_ICMS_ST) +                  // VL_ICMS_ST
                        LFill(r->COD_INF) +                     // COD_INF
                        LFill(r->VL_PIS, 0, 2, true) +          // VL_PIS
                        LFill(r->VL_COFINS, 0, 2, true) +       // VL_COFINS
                        LFill(ligacao, 0, true) +               // TP_LIGACAO
                        LFill(grupoTensao);                     // COD_GRUPO_TENSAO
        // Adds 6 fields, taking the line from 26 to 32 after the record code. They must come
        // before the next group, since a reader finds each field by counting.
        if (DesdeLeiaute(vlVersao113))
            linha += LFill(r->CHV_DOCe) +      // CHV_DOCe
                     LFill(finDoce) +          // FIN_DOCe
                     LFill(r->CHV_DOCe_REF) +  // CHV_DOCe_REF
                     LFill(indDest, 0, true) + // IND_DEST
                     LFill(r->COD_MUN_DEST) +  // COD_MUN_DEST
                     LFill(r->COD_CTA);        // COD_CTA
        // Adds 7 more fields, 39 after the record code. The two amounts go through VLFill rather
        // than LFill, like the resettable PIS and COFINS values of C800.
        if (DesdeLeiaute(vlVersao115))
            linha += LFill(r->COD_MOD_DOC_REF) + // COD_MOD_DOC_REF
                     LFill(r->HASH_DOC_REF) +    // HASH_DOC_REF
                     LFill(r->SER_DOC_REF) +     // SER_DOC_REF
                     LFill(r->NUM_DOC_REF) +     // NUM_DOC_REF
                     LFill(r->MES_DOC_REF) +     // MES_DOC_REF
                     VLFill(r->ENER_INJET) +     // ENER_INJET
                     VLFill(r->OUTRAS_DED);      // OUTRAS_DED
        // A line enters the count only if AddLinha reports it as added, so the counter follows the
        // lines written and not the size of the list.
        if (AddLinha(linha))
            ++n;

        // The children are written whether or not AddLinha accepted the parent line. Their order
        // here is their order in the file.
        WriteRegistroC510(r.get());
        WriteRegistroC590(r.get());
        WriteRegistroC595(r.get());
    }
    Soma(RegistroC500Count, n);
    // Must stay after the loop, because the child writers read their lists through the records
    // that this drops.
    lista.Clear();
}

// Writes the items of one bill, and is the one writer in this family that exposes events: a hook
// before the items, one passed along with each line, and one after them.
void TBloco_C::WriteRegistroC510(TRegistroC500* RegC500) {
    // Passes for a bill without items under every profile, and fails as soon as one item exists
    // under profile B.
    Check(RegC500->RegistroC510.Count() == 0 || !Perfil(pfPerfilB),
          MensagemPerfil("C510", "entrada nem saída", "PerfilB", true));
    // The event object is optional. When it is null, an empty TWriteRegistroEvent takes the place
    // of each handler, so the calls below need no branch of their own.
    auto* ev = EventsBloco_C();
    // Runs once per C500, even when the bill has no items, and not once for the whole file.
    AddGancho(ev ? ev->OnBeforeWriteRegistroC510() : TWriteRegistroEvent());
    int n = 0;
    for (auto& r : RegC500->RegistroC510)
        if (AddLinha(Reg("C510") + LFill(r->NUM_ITEM, 3) + // NUM_ITEM
                         LFill(r->COD_ITEM) +              // COD_ITEM
                         LFill(r->COD_CLASS, 4) +          // COD_CLASS
                         DFill(r->QTD, 3) +                // QTD
                         LFill(r->UNID) +                  // UNID
                         LFill(r->VL_ITEM) +               // VL_ITEM
                         LFill(r->VL_DESC) +               // VL_DESC
                         LFill(r->CST_ICMS, 3) +           // CST_ICMS
                         LFill(r->CFOP, 4) +               // CFOP
                         LFill(r->VL_BC_ICMS) +            // VL_BC_ICMS
                         LFill(r->ALIQ_ICMS) +             // ALIQ_ICMS
                         LFill(r->VL_ICMS) +               // VL_ICMS
                         LFill(r->VL_BC_ICMS_ST) +         // VL_BC_ICMS_ST
                         LFill(r->ALIQ_ST) +               // ALIQ_ST
                         LFill(r->VL_ICMS_ST) +            // VL_ICMS_ST
                         LFill(Ord(r->IND_REC)) +          // IND_REC
                         LFill(r->COD_PART) +              // COD_PART
                         LFill(r->VL_PIS) +                // VL_PIS
                         LFill(r->VL_COFINS) +             // VL_COFINS
                         LFill(r->COD_CTA),                // COD_CTA
                     ev ? ev->OnWriteRegistroC510() : TWriteRegistroEvent()))
            ++n;
    AddGancho(ev ? ev->OnAfterWriteRegistroC510() : TWriteRegistroEvent());
    // The local n restarts at 0 for each bill. Two bills with 3 and 2 accepted items call Soma
    // with 3 and then 2, so the total is built across calls.
    Soma(RegistroC510Count, n);
}

// Writes the analytic totals of one bill, taking the ten fields after the code from
// CamposAnaliticoST, which C790 shares. A change to that helper therefore alters both records.
// Each total is followed directly by its own C591 lines.
void TBloco_C::WriteRegistroC590(TRegistroC500* RegC500) {
    int n = 0;
    for (auto& r : RegC500->RegistroC590) {
        if (AddLinha(Reg("C590") + CamposAnaliticoST(*this, *r)))
            ++n;
        WriteRegistroC591(r.get());
    }
    Soma(RegistroC590Count, n);
}

// Takes the C590 record rather than the bill, since the FCP amounts belong to one analytic total.
void TBloco_C::WriteRegistroC591(TRegistroC590* RegC590) {
    int n = 0;
    for (auto& r : RegC590->RegistroC591)
        if (AddLinha(Reg("C591") + LFill(r->VL_FCP_OP) + // VL_FCP_OP
                     LFill(r->VL_FCP_ST)))               // VL_FCP_ST
            ++n;
    Soma(RegistroC591Count, n);
}

// Writes each observation and, right below it, the adjustments derived from it, so that a C597 is
// tied to its C595 by position.
void TBloco_C::WriteRegistroC595(TRegistroC500* RegC500) {
    int n = 0;
    for (auto& r : RegC500->RegistroC595) {
        if (AddLinha(Reg("C595") + CamposObservacao(*this, *r)))
            ++n;
        WriteRegistroC597(r.get());
    }
    Soma(RegistroC595Count, n);
}

// The fields come from CamposAjuste, shared with C197, C857 and C897, so the layout of an
// adjustment has to be changed there for all four.
void TBloco_C::WriteRegistroC597(TRegistroC595* RegC595) {
    int n = 0;
    for (auto& r : RegC595->RegistroC597)
        if (AddLinha(Reg("C597") + CamposAjuste(*this, *r)))
            ++n;
    Soma(RegistroC597Count, n);
}

} // namespace efd
