// Block A: the establishment (A010) written in one or several calls, and the
// service documents (A100 with A110, A111, A120, A170). An establishment's
// CNPJ with wrong check digits goes to OnError; the line is written in every
// case.

#include "bloco_a.h"

#include "sped/txt/validators.h"

namespace contrib {

namespace {

// IND_PGTO of A100: tpSemPagamento is "9" in every period.
QString IndPgtoA100(TIndPgto AValor) {
    // There is no default branch, so a compiler that checks enumerations can warn when TIndPgto
    // gains a value that is not handled here.
    switch (AValor) {
    case TIndPgto::tpVista:
        return QStringLiteral("0");
    case TIndPgto::tpPrazo:
        return QStringLiteral("1");
    case TIndPgto::tpSemPagamento:
        return QStringLiteral("9");
    // Falls out of the switch to the empty string. WriteRegistroA100 relies on this: it sets
    // tpNenhum on a cancelled document to leave the field empty.
    case TIndPgto::tpNenhum:
        break;
    }
    return QString();
}

} // namespace

// The A010 line and its documents are separate callbacks so that a later call can write new
// documents without repeating the A010 line. If a second document and a second A010 are added
// after a first call, the next one writes that document's A100, then the new A010 and its own
// documents.
void TBloco_A::WriteRegistroA010(TRegistroA001* ARegistroA001) {
    EscreveListaParcial(
        ARegistroA001->RegistroA010, RegistroA010Count,
        [&](const TRegistroA010& r) {
            // Checked in the callback that writes the line, so the finding is tied to the A010
            // line and not to each batch of documents.
            Check(sped::funChecaCNPJ(r.CNPJ),
                  QStringLiteral("(A-010) ESTABELECIMENTO: O CNPJ \"%1\" digitado é inválido!"), r.CNPJ);
            AddLinha(Reg("A010") + s(r.CNPJ, 14));
        },
        [&](TRegistroA010& r) { WriteRegistroA100(r); });
}

// The callback may run for several documents at once, so code added to it must not depend on
// another document or on the order of processing. The list is emptied as it is written, which is
// why the records can be altered here.
void TBloco_A::WriteRegistroA100(TRegistroA010& ARegistroA010) {
    // A service store's documents, formatted on the cores the process may use.
    EscreveEsvaziandoNosNucleos(ARegistroA010.RegistroA100, RegistroA100Count, [&](TRegistroA100& r) {
        // Only a cancelled document ("02") drops its key, dates and payment
        // indicator; its amounts are empty fields when zero.
        const bool cancelado = r.COD_SIT == TCodSit::sdfCancelado;
        // The fields are cleared in the record before the line is built, so the line below needs
        // no second set of cases.
        if (cancelado) {
            r.CHV_NFSE.clear();
            r.DT_DOC = 0;
            r.DT_EXE_SERV = 0;
            r.IND_PGTO = TIndPgto::tpNenhum;
        }
        // A cancelled document keeps an amount that is not zero; only the choice of formatter
        // differs. The nine amounts of the line all go through here.
        const auto valor = [&](const QVariant& AValor) { return cancelado ? mOpcVar(AValor) : mVar(AValor); };
        // IND_OPER and IND_EMIT are written as the position of the value in its enumeration, so
        // reordering those enumerators would change the output.
        AddLinha(Reg("A100")                  //
                 + i(Ord(r.IND_OPER))         //
                 + i(Ord(r.IND_EMIT))         //
                 + s(r.COD_PART)              //
                 + e(CodSitToStr(r.COD_SIT))  //
                 + s(r.SER)                   //
                 + s(r.SUB)                   //
                 + s(r.NUM_DOC)               //
                 + s(r.CHV_NFSE)              //
                 + d(r.DT_DOC)                //
                 + d(r.DT_EXE_SERV)           //
                 + valor(r.VL_DOC)            //
                 + e(IndPgtoA100(r.IND_PGTO)) //
                 + valor(r.VL_DESC)           //
                 + valor(r.VL_BC_PIS)         //
                 + valor(r.VL_PIS)            //
                 + valor(r.VL_BC_COFINS)      //
                 + valor(r.VL_COFINS)         //
                 + valor(r.VL_PIS_RET)        //
                 + valor(r.VL_COFINS_RET)     //
                 + valor(r.VL_ISS));
        // The children are written within the document's own callback, so they stay behind their
        // A100: first A110, then A111, A120 and A170.
        EscreveLista(r.RegistroA110, RegistroA110Count,
                     [&](const TRegistroA110& c) { AddLinha(Reg("A110") + s(c.COD_INF) + s(c.TXT_COMPL)); });
        EscreveProcessos("A111", r.RegistroA111, RegistroA111Count);
        WriteRegistroA120(r);
        WriteRegistroA170(r);
    });
}

void TBloco_A::WriteRegistroA120(const TRegistroA100& ARegistroA100) {
    EscreveLista(ARegistroA100.RegistroA120, RegistroA120Count, [&](const TRegistroA120& r) {
        // LOC_EXE_SERV is also written by its position in the enumeration.
        AddLinha(Reg("A120")             //
                 + mVar(r.VL_TOT_SERV)   //
                 + mVar(r.VL_BC_PIS)     //
                 + mVar(r.VL_PIS_IMP)    //
                 + d(r.DT_PAG_PIS)       //
                 + mVar(r.VL_BC_COFINS)  //
                 + mVar(r.VL_COFINS_IMP) //
                 + d(r.DT_PAG_COFINS)    //
                 + i(Ord(r.LOC_EXE_SERV)));
    });
}

void TBloco_A::WriteRegistroA170(const TRegistroA100& ARegistroA100) {
    EscreveLista(ARegistroA100.RegistroA170, RegistroA170Count, [&](const TRegistroA170& r) {
        // The two rates ask mVar for 4, while the amounts use its default.
        AddLinha(Reg("A170")                            //
                 + i(r.NUM_ITEM)                        //
                 + s(r.COD_ITEM)                        //
                 + s(r.DESCR_COMPL)                     //
                 + mVar(r.VL_ITEM)                      //
                 + mVar(r.VL_DESC)                      //
                 + e(NatBcCredToStr(r.NAT_BC_CRED))     //
                 + e(IndOrigCredToStr(r.IND_ORIG_CRED)) //
                 + e(CstPisToStr(r.CST_PIS))            //
                 + mVar(r.VL_BC_PIS)                    //
                 + mVar(r.ALIQ_PIS, 4)                  //
                 + mVar(r.VL_PIS)                       //
                 + e(CstCofinsToStr(r.CST_COFINS))      //
                 + mVar(r.VL_BC_COFINS)                 //
                 + mVar(r.ALIQ_COFINS, 4)               //
                 + mVar(r.VL_COFINS)                    //
                 + s(r.COD_CTA)                         //
                 + s(r.COD_CCUS));
    });
}

} // namespace contrib
