// Block D: the writers. A D010's CNPJ with wrong check digits and a document
// whose model is outside its register's list go to OnError; the lines are
// written in every case.

#include "bloco_d.h"

#include "sped/txt/validators.h"

namespace contrib {

namespace {

// D101/D105.IND_NAT_FRT: one code per member, in member order.
const char* const CodigosNaturezaFrete[] = {"0", "1", "2", "3", "4", "5", "9"};
// D100.IND_FRT before 2012-07-01, one code per member of TIndFrt.
const char* const CodigosIndFrtAntigos[] = {"1", "2", "0", "1", "2", "9", ""};

// Cancelled, denied or voided: the D100 amounts are empty when zero.
bool SemValores(TCodSit AValor) {
    // Any other status, such as sdfRegular, gives false.
    return AValor == TCodSit::sdfCancelado || AValor == TCodSit::sdfExtCancelado || AValor == TCodSit::sdfDenegado ||
           AValor == TCodSit::sdfInutilizado;
}

} // namespace

// AReg serves only the message, in the form "D-100"; AModelos holds the models separated by
// blanks. With the list "21 22" the model "21" is accepted, while "57" or an empty one is
// reported. The record itself is left as it is.
void TBloco_D::ChecaModelo(const char* AReg, const QString& AModelo, const char* AModelos) const {
    // An empty model is none of the list's.
    Check(!AModelo.isEmpty() && QString::fromLatin1(AModelos).contains(AModelo),
          QStringLiteral("(%1) O Modelo do Documento \"%2\" é inválido!"), QString::fromLatin1(AReg), AModelo);
}

QString TBloco_D::IndFrt(TIndFrt AValor) const {
    // The start of the period decides, not the date of the document: a file starting on 2012-06-30
    // gets the old codes, one starting on 2012-07-01 the new ones.
    if (DT_INI() >= platform::EncodeDate(2012, 7, 1))
        return e(IndFrtToStr(AValor));
    // The member's position picks the entry, and the old codes repeat: the first and the fourth
    // member both give "1", the last one an empty code. The table must therefore stay in step with
    // the order of TIndFrt.
    return eTabela(CodigosIndFrtAntigos, AValor, "TIndFrt");
}

void TBloco_D::WriteRegistroD010(TRegistroD001* ARegistroD001) {
    // The record is not const here, unlike in the document writers, because those take a plain
    // TRegistroD010 pointer.
    EscreveLista(ARegistroD001->RegistroD010, RegistroD010Count, [&](TRegistroD010& r) {
        Check(sped::funChecaCNPJ(r.CNPJ), QStringLiteral("(D-010) ESTABELECIMENTO: O CNPJ \"%1\" digitado é inválido!"),
              r.CNPJ);
        // This line has to come before the documents: none of their lines carries the CNPJ, so
        // position alone says which establishment they belong to.
        AddLinha(Reg("D010") + s(r.CNPJ, 14));
        // Each writer goes through its whole list for this D010 before the next one starts, so
        // documents are grouped by register, D100 to D600, and not by date.
        WriteRegistroD100(&r);
        WriteRegistroD200(&r);
        WriteRegistroD300(&r);
        WriteRegistroD350(&r);
        WriteRegistroD500(&r);
        WriteRegistroD600(&r);
    });
}

// --- D100 with D101, D105, D111 ---

void TBloco_D::WriteRegistroD100(TRegistroD010* ARegistroD010) {
    // Writes the line of a document and then its D101, D105 and D111 before going on to the next
    // document, so that the children stand right below their parent.
    EscreveLista(ARegistroD010->RegistroD100, RegistroD100Count, [&](const TRegistroD100& r) {
        ChecaModelo("D-100", r.COD_MOD, "07 08 8B 09 10 11 26 27 57");
        const bool semValores = SemValores(r.COD_SIT);
        // The six amounts of the line share this choice. In a cancelled document a VL_DOC of zero
        // leaves the field empty and one of 100 is still written; in a regular one the zero is
        // written as an amount.
        const auto valor = [&](Currency AValor) { return semValores ? mOpc(AValor) : m(AValor); };
        // The fields of a line are known by position alone: leaving one out or swapping two would
        // change the meaning of the values that follow.
        AddLinha(Reg("D100")                 //
                 + s(r.IND_OPER)             //
                 + i(Ord(r.IND_EMIT))        //
                 + s(r.COD_PART)             //
                 + s(r.COD_MOD)              //
                 + e(CodSitToStr(r.COD_SIT)) //
                 + s(r.SER)                  //
                 + s(r.SUB)                  //
                 + s(r.NUM_DOC)              //
                 + s(r.CHV_CTE)              //
                 + d(r.DT_DOC)               //
                 + d(r.DT_A_P)               //
                 + s(r.TP_CT_e)              //
                 + s(r.CHV_CTE_REF)          //
                 + valor(r.VL_DOC)           //
                 + valor(r.VL_DESC)          //
                 + IndFrt(r.IND_FRT)         //
                 + valor(r.VL_SERV)          //
                 + valor(r.VL_BC_ICMS)       //
                 + valor(r.VL_ICMS)          //
                 + valor(r.VL_NT)            //
                 + s(r.COD_INF)              //
                 + s(r.COD_CTA));
        // D101 and D105: the freight's PIS/Pasep and COFINS twins.
        const auto frete = [&](const auto& ALista, int& AContador) {
            // One body serves two registers: the item is a TRegistroD101 or a TRegistroD105, and G
            // supplies the register code and the tax fields that go with its class. Fields with
            // the same name in both, such as VL_ITEM, are read from the item directly.
            EscreveLista(ALista, AContador, [&](const auto& g) {
                using G = TGemeoPisCofins<std::decay_t<decltype(g)>>;
                // The table is needed because the codes jump from 5 to 9: the seventh member gives
                // "9", where its ordinal would give 6.
                AddLinha(Reg(G::Reg)                                                              //
                         + eTabela(CodigosNaturezaFrete, g.IND_NAT_FRT, "TNaturezaFrtContratado") //
                         + m(g.VL_ITEM)                                                           //
                         + e(G::CST(g))                                                           //
                         + e(NatBcCredToStr(g.NAT_BC_CRED))                                       //
                         + m(G::VL_BC(g))                                                         //
                         + f(G::ALIQ(g), 4)                                                       //
                         + m(G::VL(g))                                                            //
                         + s(g.COD_CTA));
            });
        };
        // The D101 lines of the document all come before its D105 lines; the two are not
        // interleaved item by item.
        frete(r.RegistroD101, RegistroD101Count);
        frete(r.RegistroD105, RegistroD105Count);
        EscreveProcessos("D111", r.RegistroD111, RegistroD111Count);
    });
}

// --- D200 with D201, D205, D209 ---

void TBloco_D::WriteRegistroD200(TRegistroD010* ARegistroD010) {
    // The amounts go through m whatever COD_SIT says; in this block, leaving zeros empty by status
    // is done for D100 alone.
    EscreveLista(ARegistroD010->RegistroD200, RegistroD200Count, [&](const TRegistroD200& r) {
        // The same models as for D100, but the list is written out in both places, so a model
        // added to one is not added to the other.
        ChecaModelo("D-200", r.COD_MOD, "07 08 8B 09 10 11 26 27 57");
        AddLinha(Reg("D200")                 //
                 + s(r.COD_MOD)              //
                 + e(CodSitToStr(r.COD_SIT)) //
                 + s(r.SER)                  //
                 + s(r.SUB)                  //
                 + i(r.NUM_DOC_INI, 9)       //
                 + i(r.NUM_DOC_FIN, 9)       //
                 + i(r.CFOP, 4)              //
                 + d(r.DT_REF)               //
                 + m(r.VL_DOC)               //
                 + m(r.VL_DESC));
        // No register code is passed, unlike in the call for D209: the class of the list settles
        // it, so the same helper serves PIS and COFINS.
        EscreveItensContribuicao(r.RegistroD201, RegistroD201Count);
        EscreveItensContribuicao(r.RegistroD205, RegistroD205Count);
        EscreveProcessos("D209", r.RegistroD209, RegistroD209Count);
    });
}

// --- D300 and D350 with their process references ---

void TBloco_D::WriteRegistroD300(TRegistroD010* ARegistroD010) {
    EscreveLista(ARegistroD010->RegistroD300, RegistroD300Count, [&](const TRegistroD300& r) {
        ChecaModelo("D-300", r.COD_MOD, "13 14 15 16 18");
        // Both taxes are written on this line, PIS before COFINS, each with status, base, rate and
        // value, so the D309 references are the only lines below it.
        AddLinha(Reg("D300")                       //
                 + s(r.COD_MOD)                    //
                 + s(r.SER)                        //
                 + iOpc(r.SUB, 3)                  //
                 + i(r.NUM_DOC_INI, 6)             //
                 + i(r.NUM_DOC_FIN, 6)             //
                 + i(r.CFOP, 4)                    //
                 + d(r.DT_REF)                     //
                 + m(r.VL_DOC)                     //
                 + m(r.VL_DESC)                    //
                 + e(CstPisToStr(r.CST_PIS))       //
                 + m(r.VL_BC_PIS)                  //
                 + f(r.ALIQ_PIS, 4)                //
                 + m(r.VL_PIS)                     //
                 + e(CstCofinsToStr(r.CST_COFINS)) //
                 + m(r.VL_BC_COFINS)               //
                 + f(r.ALIQ_COFINS, 4)             //
                 + m(r.VL_COFINS)                  //
                 + s(r.COD_CTA));
        EscreveProcessos("D309", r.RegistroD309, RegistroD309Count);
    });
}

void TBloco_D::WriteRegistroD350(TRegistroD010* ARegistroD010) {
    EscreveLista(ARegistroD010->RegistroD350, RegistroD350Count, [&](const TRegistroD350& r) {
        ChecaModelo("D-350", r.COD_MOD, "2E 13 14 15 16");
        // The tax fields are QVariants, hence v and vf in place of the m and f used for D300: they
        // take a value that may be unset. GT_FIN and VL_BRT are plain doubles and go through f.
        AddLinha(Reg("D350")                       //
                 + s(r.COD_MOD)                    //
                 + s(r.ECF_MOD)                    //
                 + s(r.ECF_FAB)                    //
                 + d(r.DT_DOC)                     //
                 + i(r.CRO, 3)                     //
                 + i(r.CRZ, 6)                     //
                 + i(r.NUM_COO_FIN, 6)             //
                 + f(r.GT_FIN, 2)                  //
                 + f(r.VL_BRT, 2)                  //
                 + e(CstPisToStr(r.CST_PIS))       //
                 + v(r.VL_BC_PIS)                  //
                 + vf(r.ALIQ_PIS, 4)               //
                 + v(r.QUANT_BC_PIS, 2, 3)         //
                 + vf(r.ALIQ_PIS_QUANT, 4)         //
                 + v(r.VL_PIS)                     //
                 + e(CstCofinsToStr(r.CST_COFINS)) //
                 + v(r.VL_BC_COFINS)               //
                 + vf(r.ALIQ_COFINS, 4)            //
                 + v(r.QUANT_BC_COFINS, 2, 3)      //
                 + vf(r.ALIQ_COFINS_QUANT, 4)      //
                 + v(r.VL_COFINS)                  //
                 + s(r.COD_CTA));
        EscreveProcessos("D359", r.RegistroD359, RegistroD359Count);
    });
}

// --- D500 with D501, D505, D509 ---

void TBloco_D::WriteRegistroD500(TRegistroD010* ARegistroD010) {
    EscreveLista(ARegistroD010->RegistroD500, RegistroD500Count, [&](const TRegistroD500& r) {
        ChecaModelo("D-500", r.COD_MOD, "21 22");
        // IND_OPER and IND_EMIT are written as ordinals, so the order of the enum members is the
        // code itself; a member inserted in the middle would change the codes of those after it.
        AddLinha(Reg("D500")                 //
                 + i(Ord(r.IND_OPER))        //
                 + i(Ord(r.IND_EMIT))        //
                 + s(r.COD_PART)             //
                 + s(r.COD_MOD)              //
                 + e(CodSitToStr(r.COD_SIT)) //
                 + s(r.SER)                  //
                 + i(r.SUB, 3)               //
                 + i(r.NUM_DOC, 9)           //
                 + d(r.DT_DOC)               //
                 + d(r.DT_A_P)               //
                 + m(r.VL_DOC)               //
                 + m(r.VL_DESC)              //
                 + m(r.VL_SERV)              //
                 + m(r.VL_SERV_NT)           //
                 + m(r.VL_TERC)              //
                 + m(r.VL_DA)                //
                 + m(r.VL_BC_ICMS)           //
                 + m(r.VL_ICMS)              //
                 + s(r.COD_INF)              //
                 + m(r.VL_PIS)               //
                 + m(r.VL_COFINS));
        // The helper differs from that of D201 and D205 because these items derive from the credit
        // classes, TCamposItemCreditoPis and TCamposItemCreditoCofins.
        EscreveItensCredito(r.RegistroD501, RegistroD501Count);
        EscreveItensCredito(r.RegistroD505, RegistroD505Count);
        EscreveProcessos("D509", r.RegistroD509, RegistroD509Count);
    });
}

// --- D600 with D601, D605, D609 ---

void TBloco_D::WriteRegistroD600(TRegistroD010* ARegistroD010) {
    EscreveLista(ARegistroD010->RegistroD600, RegistroD600Count, [&](const TRegistroD600& r) {
        ChecaModelo("D-600", r.COD_MOD, "21 22");
        // SUB goes through iOpc here and in D300, while D500 writes its own SUB with i.
        AddLinha(Reg("D600")         //
                 + s(r.COD_MOD)      //
                 + i(r.COD_MUN, 7)   //
                 + s(r.SER)          //
                 + iOpc(r.SUB, 3)    //
                 + i(Ord(r.IND_REC)) //
                 + i(r.QTD_CONS, 10) //
                 + d(r.DT_DOC_INI)   //
                 + d(r.DT_DOC_FIN)   //
                 + m(r.VL_DOC)       //
                 + m(r.VL_DESC)      //
                 + m(r.VL_SERV)      //
                 + m(r.VL_SERV_NT)   //
                 + m(r.VL_TERC)      //
                 + m(r.VL_DA)        //
                 + m(r.VL_BC_ICMS)   //
                 + m(r.VL_ICMS)      //
                 + m(r.VL_PIS)       //
                 + m(r.VL_COFINS));
        // D601 and D605. D601 writes its VL_PIS as an amount (unset is zero);
        // D605 its VL_COFINS as an optional number.
        const auto item = [&](const auto& g, const QString& AValor) {
            using G = TGemeoPisCofins<std::decay_t<decltype(g)>>;
            // The tax amount is handed in ready-made because the two registers format it
            // differently; the rest is written alike for both, by field name or through G.
            AddLinha(Reg(G::Reg)         //
                     + i(g.COD_CLASS, 4) //
                     + v(g.VL_ITEM)      //
                     + v(g.VL_DESC)      //
                     + e(G::CST(g))      //
                     + v(G::VL_BC(g))    //
                     + vf(G::ALIQ(g), 4) //
                     + AValor            //
                     + s(g.COD_CTA));
        };
        // The counter must be that of the register being written: with the two swapped the lines
        // would still be right, but the 9900 totals would not.
        EscreveLista(r.RegistroD601, RegistroD601Count, [&](const TRegistroD601& g) { item(g, mVar(g.VL_PIS)); });
        EscreveLista(r.RegistroD605, RegistroD605Count, [&](const TRegistroD605& g) { item(g, v(g.VL_COFINS)); });
        EscreveProcessos("D609", r.RegistroD609, RegistroD609Count);
    });
}

} // namespace contrib
