// Every fixture read through the document list: the fields that the imports
// and the generations use.

#include "nfe/nfe_conversao.h"
#include "nfe_fixtures.h"
#include "platform/datetime.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <vector>

using namespace nfe;
using namespace nfetest;
using platform::Currency;
using platform::EncodeDateTime;

namespace {

// What one fixture must read as. The rows are filled by position, so a new or moved field must be
// changed in every row at once: many neighbours share a type, and a swap of, say, vPIS and vCOFINS
// would compile and only show up as a failed comparison.
struct Documento {
    const char* arquivo;
    // The 44 digits without the NFe prefix, which the test adds. They repeat other columns: in the
    // first row 35 is the state, 2611 the year and month, then come the issuer's CNPJ, model 55,
    // series 001 and number 000004521. When a row changes, keep these in step.
    const char* chave;
    int modelo, serie, nNF;
    // A date and time as a floating-point number, so it is compared with a tolerance. The
    // nfe200.xml row is built with EncodeDate and expects a date with no time of day.
    double dEmi;
    TpcnTipoNFe tpNF;
    TpcnFinalidadeNFe finNFe;
    const char* emitCNPJ;
    const char* emitNome;
    const char* emitIE;
    const char* emitUF;
    int emitCMun;
    TpcnCRT CRT;
    // Holds either kind of number: 14 digits for a company, 11 for a person as in nfce65_cpf.xml,
    // or empty text when the sale names no recipient, as in nfce65_simples.xml.
    const char* destCNPJCPF;
    const char* destNome;
    // Zero means that no protocol was read. The test then also expects an empty chNFe.
    int cStat;
    // This and the amounts below are text, turned into Currency by C() when compared. That keeps
    // them exact, where a double literal such as 69.75 or 0.09 might bring rounding into the
    // check.
    const char* vBC;
    const char* vICMS;
    const char* vBCST;
    const char* vST;
    const char* vProd;
    const char* vFrete;
    const char* vDesc;
    const char* vIPI;
    const char* vPIS;
    const char* vCOFINS;
    // The total as the file states it; don't work it out from the other columns. In the first row
    // vProd, vFrete, vIPI and vST less vDesc give 638.30, not 642.50, because the struct leaves
    // out some amounts, such as vFCPST.
    const char* vNF;
    TpcnModalidadeFrete modFrete;
    // Number of entries in Cobr.Dup. Zero also covers a document that has no billing group.
    int nDup;
    // Checked before the items are visited; the items must then be numbered from 1 up to this
    // value.
    int nItens;
};

// Recipient in the rows of model 55 and issuer in those of model 65, so the same number is read
// through both Emit and Dest.
const char* kLoja = "45678912000155";
// Issuer of several rows. The same 14 digits stand inside the chave of each of them, so a change
// here means a change there.
const char* kForn = "61234578000105";

// Built on first use: the dates need the platform's date tables.
const std::vector<Documento>& documentos() {
    // A function-local static is initialised on the first call only, and the reference returned
    // stays valid until the program ends. The rows hold pointers to string literals, which live as
    // long. The rows of nfe_sem_proc, nfe_apostrofo and nfe_crlf expect the same values except for
    // chave, nNF and the first one's cStat of 0, so if just one of them fails, look at how that
    // file is written before looking at the fields.
    static const std::vector<Documento> kDocumentos = {
        {"nfe55_normal.xml",
         "35261161234578000105550010000045211738291042",
         55,
         1,
         4521,
         EncodeDateTime(2026, 11, 5, 9, 15, 0),
         TpcnTipoNFe::tnSaida,
         TpcnFinalidadeNFe::fnNormal,
         kForn,
         "FORNECEDORA PAULISTA DE ALIMENTOS S.A.",
         "244555666777",
         "SP",
         3509502,
         TpcnCRT::crtRegimeNormal,
         kLoja,
         "QUORIX MERCADO LTDA",
         100,
         "387.50",
         "69.75",
         "210.00",
         "10.80",
         "615.00",
         "12.50",
         "12.50",
         "12.50",
         "9.94",
         "45.79",
         "642.50",
         TpcnModalidadeFrete::mfContaEmitente,
         3,
         3},
        {"nfce65_simples.xml",
         "35261145678912000155650010000010011102938478",
         65,
         1,
         1001,
         EncodeDateTime(2026, 11, 10, 18, 42, 5),
         TpcnTipoNFe::tnSaida,
         TpcnFinalidadeNFe::fnNormal,
         kLoja,
         "QUORIX MERCADO LTDA",
         "111222333444",
         "SP",
         3550308,
         TpcnCRT::crtSimplesNacional,
         "",
         "",
         100,
         "0.50",
         "0.09",
         "0.00",
         "0.00",
         "31.66",
         "0.00",
         "0.00",
         "0.00",
         "0.00",
         "0.00",
         "31.66",
         TpcnModalidadeFrete::mfSemFrete,
         0,
         3},
        {"nfce65_cpf.xml",
         "35261145678912000155650010000010021102938483",
         65,
         1,
         1002,
         EncodeDateTime(2026, 11, 11, 8, 5, 0),
         TpcnTipoNFe::tnSaida,
         TpcnFinalidadeNFe::fnNormal,
         kLoja,
         "QUORIX MERCADO LTDA",
         "111222333444",
         "SP",
         3550308,
         TpcnCRT::crtSimplesNacional,
         "12345678909",
         "MARIA DA SILVA",
         100,
         "0.00",
         "0.00",
         "0.00",
         "0.00",
         "17.88",
         "0.00",
         "0.00",
         "0.00",
         "0.00",
         "0.00",
         "17.88",
         TpcnModalidadeFrete::mfSemFrete,
         0,
         1},
        {"nfe55_devolucao_interestadual.xml",
         "41261173456789000163550020000008891556677886",
         55,
         2,
         889,
         EncodeDateTime(2026, 11, 18, 14, 0, 0),
         TpcnTipoNFe::tnSaida,
         TpcnFinalidadeNFe::fnDevolucao,
         "73456789000163",
         "ATACADO PARANA LTDA",
         "9012345678",
         "PR",
         4106902,
         TpcnCRT::crtRegimeNormal,
         kLoja,
         "QUORIX MERCADO LTDA",
         100,
         "9910.01",
         "1162.80",
         "12350.00",
         "1083.00",
         "10125.00",
         "0.00",
         "0.00",
         "0.00",
         "167.06",
         "769.50",
         "11213.00",
         TpcnModalidadeFrete::mfContaDestinatario,
         0,
         4},
        {"nfe55_combustivel_importacao.xml",
         "35261182345671000159550010000033001314159266",
         55,
         1,
         3300,
         EncodeDateTime(2026, 11, 20, 7, 30, 0),
         TpcnTipoNFe::tnSaida,
         TpcnFinalidadeNFe::fnNormal,
         "82345671000159",
         "DISTRIBUIDORA SANTOS COMBUSTIVEIS E IMPORTACAO LTDA",
         "633444555666",
         "SP",
         3548500,
         TpcnCRT::crtRegimeNormal,
         kLoja,
         "QUORIX MERCADO LTDA",
         100,
         "3120.00",
         "561.60",
         "0.00",
         "0.00",
         "9010.00",
         "0.00",
         "0.00",
         "0.00",
         "176.42",
         "812.58",
         "9010.00",
         TpcnModalidadeFrete::mfContaEmitente,
         1,
         2},
        {"nfe310.xml",
         "35261161234578000105550010000046001112233449",
         55,
         1,
         4600,
         EncodeDateTime(2026, 11, 6, 11, 0, 0),
         TpcnTipoNFe::tnSaida,
         TpcnFinalidadeNFe::fnNormal,
         kForn,
         "FORNECEDORA PAULISTA DE ALIMENTOS S.A.",
         "244555666777",
         "SP",
         3509502,
         TpcnCRT::crtRegimeNormal,
         kLoja,
         "QUORIX MERCADO LTDA",
         100,
         "45.00",
         "8.10",
         "0.00",
         "0.00",
         "45.00",
         "0.00",
         "0.00",
         "0.00",
         "0.74",
         "3.42",
         "45.00",
         TpcnModalidadeFrete::mfContaEmitente,
         0,
         1},
        {"nfe200.xml",
         "35261161234578000105550010000047001223344554",
         55,
         1,
         4700,
         platform::EncodeDate(2026, 11, 7),
         TpcnTipoNFe::tnSaida,
         TpcnFinalidadeNFe::fnNormal,
         kForn,
         "FORNECEDORA PAULISTA DE ALIMENTOS S.A.",
         "244555666777",
         "SP",
         3509502,
         TpcnCRT::crtRegimeNormal,
         kLoja,
         "QUORIX MERCADO LTDA",
         100,
         "90.00",
         "16.20",
         "0.00",
         "0.00",
         "90.00",
         "0.00",
         "0.00",
         "0.00",
         "1.49",
         "6.84",
         "90.00",
         TpcnModalidadeFrete::mfContaDestinatario,
         0,
         1},
        {"nfe_sem_proc.xml",
         "35261161234578000105550010000048011334455667",
         55,
         1,
         4801,
         EncodeDateTime(2026, 11, 12, 10, 0, 0),
         TpcnTipoNFe::tnSaida,
         TpcnFinalidadeNFe::fnNormal,
         kForn,
         "FORNECEDORA PAULISTA DE ALIMENTOS S.A.",
         "244555666777",
         "SP",
         3509502,
         TpcnCRT::crtRegimeNormal,
         kLoja,
         "QUORIX MERCADO LTDA",
         0,
         "22.50",
         "4.05",
         "0.00",
         "0.00",
         "70.50",
         "0.00",
         "0.00",
         "0.00",
         "1.16",
         "5.36",
         "70.50",
         TpcnModalidadeFrete::mfContaEmitente,
         0,
         2},
        {"nfe_apostrofo.xml",
         "35261161234578000105550010000048021334455672",
         55,
         1,
         4802,
         EncodeDateTime(2026, 11, 12, 10, 0, 0),
         TpcnTipoNFe::tnSaida,
         TpcnFinalidadeNFe::fnNormal,
         kForn,
         "FORNECEDORA PAULISTA DE ALIMENTOS S.A.",
         "244555666777",
         "SP",
         3509502,
         TpcnCRT::crtRegimeNormal,
         kLoja,
         "QUORIX MERCADO LTDA",
         100,
         "22.50",
         "4.05",
         "0.00",
         "0.00",
         "70.50",
         "0.00",
         "0.00",
         "0.00",
         "1.16",
         "5.36",
         "70.50",
         TpcnModalidadeFrete::mfContaEmitente,
         0,
         2},
        {"nfe_crlf.xml",
         "35261161234578000105550010000048031334455688",
         55,
         1,
         4803,
         EncodeDateTime(2026, 11, 12, 10, 0, 0),
         TpcnTipoNFe::tnSaida,
         TpcnFinalidadeNFe::fnNormal,
         kForn,
         "FORNECEDORA PAULISTA DE ALIMENTOS S.A.",
         "244555666777",
         "SP",
         3509502,
         TpcnCRT::crtRegimeNormal,
         kLoja,
         "QUORIX MERCADO LTDA",
         100,
         "22.50",
         "4.05",
         "0.00",
         "0.00",
         "70.50",
         "0.00",
         "0.00",
         "0.00",
         "1.16",
         "5.36",
         "70.50",
         TpcnModalidadeFrete::mfContaEmitente,
         0,
         2},
    };
    return kDocumentos;
}

} // namespace

// Runs the whole table through LoadFromFile(). To cover another single-document file, add a row;
// the checks below apply to it as they stand, including the fixed ones that have no column.
TEST(ReaderDocumentos, CamposLidosPelasImportacoesEGeracoes) {
    for (const Documento& d : documentos()) {
        SCOPED_TRACE(d.arquivo);
        // A new component for each row, because loads add to the list. With a shared one,
        // GetItem(0) would keep giving the first file's document.
        TNFeComponente componente;
        ASSERT_TRUE(componente.NotasFiscais.LoadFromFile(fixture(d.arquivo)));
        ASSERT_EQ(componente.NotasFiscais.Count(), 1);
        const TNFe& n = componente.NotasFiscais.GetItem(0)->NFe;
        // The Id attribute is kept with its prefix, whereas chNFe further down holds the bare
        // digits.
        EXPECT_EQ(n.infNFe.ID, QStringLiteral("NFe") + d.chave);
        EXPECT_EQ(n.Ide.modelo, d.modelo);
        EXPECT_EQ(n.Ide.serie, d.serie);
        EXPECT_EQ(n.Ide.nNF, d.nNF);
        EXPECT_NEAR(n.Ide.dEmi, d.dEmi, 1e-9);
        EXPECT_EQ(n.Ide.tpNF, d.tpNF);
        EXPECT_EQ(n.Ide.finNFe, d.finNFe);
        EXPECT_EQ(n.Emit.CNPJCPF, d.emitCNPJ);
        EXPECT_EQ(n.Emit.xNome, d.emitNome);
        EXPECT_EQ(n.Emit.IE, d.emitIE);
        EXPECT_EQ(n.Emit.EnderEmit.UF, d.emitUF);
        EXPECT_EQ(n.Emit.EnderEmit.cMun, d.emitCMun);
        // This also holds when the tag is absent, since 1058 is the default for the issuer's
        // country. It therefore says nothing about whether cPais was read.
        EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
        // Here the address only has to be present; DestinatarioEnderecos compares the exact texts
        // for one document.
        EXPECT_FALSE(n.Emit.EnderEmit.xLgr.isEmpty());
        EXPECT_FALSE(n.Emit.EnderEmit.nro.isEmpty());
        EXPECT_FALSE(n.Emit.EnderEmit.xBairro.isEmpty());
        EXPECT_EQ(n.Emit.CRT, d.CRT);
        EXPECT_EQ(n.Dest.CNPJCPF, d.destCNPJCPF);
        EXPECT_EQ(n.Dest.xNome, d.destNome);
        // No row expects this group, so it must stay empty and not pick up the issuer's CNPJ.
        EXPECT_EQ(n.Avulsa.CNPJ, "");
        EXPECT_EQ(n.procNFe.cStat, d.cStat);
        // With a protocol, chNFe repeats the digits of the Id. Without one it stays empty,
        // although the Id is there: nfe_sem_proc.xml must not have its chNFe filled in from
        // infNFe.
        EXPECT_EQ(n.procNFe.chNFe, d.cStat ? QString::fromLatin1(d.chave) : QString());
        const TICMSTot& t = n.Total.ICMSTot;
        EXPECT_EQ(t.vBC, C(d.vBC));
        EXPECT_EQ(t.vICMS, C(d.vICMS));
        EXPECT_EQ(t.vBCST, C(d.vBCST));
        EXPECT_EQ(t.vST, C(d.vST));
        EXPECT_EQ(t.vProd, C(d.vProd));
        EXPECT_EQ(t.vFrete, C(d.vFrete));
        // vSeg here and vOutro below are zero in every row, so they have no column. A fixture with
        // insurance or other costs would need one.
        EXPECT_EQ(t.vSeg, C("0"));
        EXPECT_EQ(t.vDesc, C(d.vDesc));
        EXPECT_EQ(t.vIPI, C(d.vIPI));
        EXPECT_EQ(t.vPIS, C(d.vPIS));
        EXPECT_EQ(t.vCOFINS, C(d.vCOFINS));
        EXPECT_EQ(t.vOutro, C("0"));
        EXPECT_EQ(t.vNF, C(d.vNF));
        EXPECT_EQ(n.Transp.modFrete, d.modFrete);
        EXPECT_EQ(n.Cobr.Dup.Count(), d.nDup);
        // Stops the test on a wrong count before the loop. The loop then shows that the items keep
        // their order: nItem is 1 for index 0, 2 for index 1 and so on.
        ASSERT_EQ(n.Det.Count(), d.nItens);
        for (int i = 0; i < n.Det.Count(); ++i)
            EXPECT_EQ(n.Det.Items(i)->Prod.nItem, i + 1);
    }
}

// Exact values for the fields that the table checks loosely or not at all, read from one full
// document, followed by the defaults of a document without a recipient.
TEST(ReaderDocumentos, DestinatarioEnderecos) {
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.LoadFromFile(fixture("nfe55_normal.xml")));
    const TNFe& n = c.NotasFiscais.GetItem(0)->NFe;
    EXPECT_EQ(n.Dest.IE, "111222333444");
    EXPECT_EQ(n.Dest.indIEDest, TpcnindIEDest::inContribuinte);
    EXPECT_EQ(n.Dest.Email, "fiscal@quorix.example");
    // Refers into the entry owned by the list of c, so it is good only while that entry exists.
    const TEndereco& e = n.Dest.EnderDest;
    EXPECT_EQ(e.xLgr, "RUA DAS FLORES");
    EXPECT_EQ(e.nro, "100");
    EXPECT_EQ(e.xBairro, "CENTRO");
    EXPECT_EQ(e.cMun, 3550308);
    EXPECT_EQ(e.UF, "SP");
    // CEP is a number, so the leading zero of 01001000 is lost. Code that prints it has to pad it
    // to eight digits. Don't write the zero in the literal either, as C++ would take it as octal.
    EXPECT_EQ(e.CEP, 1001000);
    EXPECT_EQ(e.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xLgr, "AVENIDA INDUSTRIAL");
    EXPECT_EQ(n.Emit.EnderEmit.nro, "2500");
    EXPECT_EQ(n.Emit.EnderEmit.xBairro, "DISTRITO INDUSTRIAL");
    // Leaves 45 minutes after the 09:15 of dEmi, so a reader that mixed up the two dates would
    // fail here.
    EXPECT_NEAR(n.Ide.dSaiEnt, EncodeDateTime(2026, 11, 5, 10, 0, 0), 1e-9);
    // The same eight digits stand in this document's chave, at positions 36 to 43, just before the
    // check digit.
    EXPECT_EQ(n.Ide.cNF, 73829104);
    // Codes from the file must arrive as enum values. These three have no column in the table, so
    // a wrong conversion would go unseen there.
    EXPECT_EQ(n.Ide.idDest, TpcnDestinoOperacao::doInterna);
    EXPECT_EQ(n.Ide.indPres, TpcnPresencaComprador::pcOutros);
    EXPECT_EQ(n.Ide.indIntermed, TindIntermed::iiOperacaoSemIntermediador);

    // The table expects an empty recipient name and number for this document, so what follows are
    // defaults, not values that were read.
    TNFeComponente sem;
    ASSERT_TRUE(sem.NotasFiscais.LoadFromFile(fixture("nfce65_simples.xml")));
    const TNFe& nfce = sem.NotasFiscais.GetItem(0)->NFe;
    // With no recipient the indicator must say non-contributor, in contrast to the inContribuinte
    // of the document above.
    EXPECT_EQ(nfce.Dest.indIEDest, TpcnindIEDest::inNaoContribuinte);
    // The recipient's country keeps the values that Add() sets, 1058 and BRASIL, even though
    // nobody is named.
    EXPECT_EQ(nfce.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfce.Dest.EnderDest.xPais, "BRASIL");
}
