// Identification attributes, their messages, and what the layout version
// decides.

#include "nfe/nfe_conversao.h"
#include "nfe_fixtures.h"
#include "platform/datetime.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace nfe;
using namespace nfetest;
using platform::EncodeDate;
using platform::EncodeDateTime;

namespace {
// Turns the outcome of a load into text, so failures and successes can sit in one table: the
// message of a platform::Exception, or the fixed "(sem erro)" when nothing is thrown. Other
// exception types pass through. The component is new on each call, so cases don't affect one
// another.
QString mensagemDe(const QByteArray& texto) {
    TNFeComponente c;
    try {
        c.NotasFiscais.LoadFromString(texto);
    } catch (const platform::Exception& e) {
        return e.message();
    }
    return QStringLiteral("(sem erro)");
}
} // namespace

TEST(ReaderVersoes, MensagensDeIdEVersao) {
    EXPECT_EQ(mensagemDe(bytesDe("erro_sem_id.xml")), "Não encontrei o atributo: Id");
    EXPECT_EQ(mensagemDe(bytesDe("erro_versao.xml")), "Não encontrei o atributo: versao");
    // The bare prefix with nothing after it is reported as a missing Id, not as a malformed one.
    EXPECT_EQ(mensagemDe("<NFe><infNFe versao=\"4.00\" Id=\"NFe\"></infNFe></NFe>"), "Não encontrei o atributo: Id");
    // an Id that is there but is no NF-e's is named for what it is
    const QString chave = QStringLiteral("35261161234578000105550010000048011334455667");
    // Also 44 characters, but with letters among them. It must get the message about the prefix,
    // so recognising a key can't depend on digits alone.
    const QString chaveAlfanumerica = QStringLiteral("352611AB2C3D4E000105550010000048011334455660");
    const QString semPrefixo = QStringLiteral("o atributo Id do documento (%1) não começa com o prefixo \"NFe\": o Id "
                                              "de uma NF-e é \"NFe\" seguido dos 44 caracteres da chave de acesso");
    const QString naoEChave = QStringLiteral("o atributo Id do documento (%1) não é uma chave de acesso: o Id de uma "
                                             "NF-e é \"NFe\" seguido dos 44 caracteres da chave de acesso");
    struct C {
        QString id, mensagem;
    };
    // A key without "NFe" gets the prefix message, and blanks around it are dropped before it is
    // quoted. "NFeTest" has the prefix but no key after it, and "chave" has neither, so both get
    // the other message. "NFe1" is accepted even though it is far shorter than a key, which the
    // short documents of these tests rely on.
    const C ids[] = {
        {chave, semPrefixo.arg(chave)},
        {QStringLiteral(" ") + chave + QStringLiteral(" "), semPrefixo.arg(chave)},
        {chaveAlfanumerica, semPrefixo.arg(chaveAlfanumerica)},
        {QStringLiteral("NFeTest"), naoEChave.arg(QStringLiteral("NFeTest"))},
        {QStringLiteral("chave"), naoEChave.arg(QStringLiteral("chave"))},
        {QStringLiteral("NFe1"), QStringLiteral("(sem erro)")},
        {QStringLiteral("NFe") + chave, QStringLiteral("(sem erro)")},
    };
    for (const C& c : ids)
        EXPECT_EQ(mensagemDe(QByteArray("<NFe><infNFe versao=\"4.00\" Id=\"") + c.id.toLatin1() + "\"></infNFe></NFe>"),
                  c.mensagem)
            << c.id.toStdString();
    // Empty, non-numeric and negative versions are reported as if the attribute were absent. Zero
    // is not among them; NumeroDaVersao shows how it is treated.
    for (const char* v : {"", "abc", "-1"})
        EXPECT_EQ(mensagemDe(QByteArray("<NFe><infNFe versao=\"") + v + "\" Id=\"NFe1\"></infNFe></NFe>"),
                  "Não encontrei o atributo: versao")
            << v;
    EXPECT_EQ(mensagemDe("<NFe><infNFe Id=\"NFe1\"></infNFe></NFe>"), "Não encontrei o atributo: versao");

    // The Id is stored before the version is rejected, so after the exception the list holds one
    // entry whose ID can be used to say which note failed.
    TNFeComponente c;
    EXPECT_THROW(c.NotasFiscais.LoadFromFile(fixture("erro_versao.xml")), platform::Exception);
    ASSERT_EQ(c.NotasFiscais.Count(), 1);
    EXPECT_EQ(c.NotasFiscais.GetItem(0)->NFe.infNFe.ID, "NFe35261161234578000105550010000048011334455667");
}

// Versao keeps the number as read and GetVersao gives the one that decides the layout. They differ
// for "0.00", which reads as 0 but counts as 2.0. A decimal comma is accepted like a point.
TEST(ReaderVersoes, NumeroDaVersao) {
    struct Caso {
        const char* versao;
        double lida;
        double efetiva;
    } casos[] = {{"4.00", 4.0, 4.0}, {"4,00", 4.0, 4.0}, {"3.10", 3.1, 3.1}, {"0.00", 0.0, 2.0}};
    for (const auto& caso : casos) {
        TNFeComponente c;
        // The two dates differ on purpose, so the result reveals its source: 1 November comes from
        // dEmi, 2 November from dhEmi. The latter is expected as 10:00, the local time as written,
        // with the -03:00 offset not applied.
        ASSERT_TRUE(c.NotasFiscais.LoadFromString(
            documento("<ide><dEmi>2026-11-01</dEmi><dhEmi>2026-11-02T10:00:00-03:00</dhEmi></ide>", caso.versao)));
        const TNFe& n = c.NotasFiscais.GetItem(0)->NFe;
        EXPECT_DOUBLE_EQ(n.infNFe.Versao, caso.lida) << caso.versao;
        EXPECT_DOUBLE_EQ(n.infNFe.GetVersao(), caso.efetiva);
        // below 3.00 the dates come from dEmi
        EXPECT_DOUBLE_EQ(n.Ide.dEmi,
                         caso.efetiva < 3.0 ? EncodeDate(2026, 11, 1) : EncodeDateTime(2026, 11, 2, 10, 0, 0));
    }
}

TEST(ReaderVersoes, Layout310) {
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.LoadFromFile(fixture("nfe310.xml")));
    const TNFe& n = c.NotasFiscais.GetItem(0)->NFe;
    EXPECT_NEAR(n.Ide.dEmi, EncodeDateTime(2026, 11, 6, 11, 0, 0), 1e-9); // dhEmi, not dEmi
    // At 3.10 the payment indicator is still read from the identification group;
    // Layout400SemIndPag checks the opposite case.
    EXPECT_EQ(n.Ide.indPag, TpcnIndicadorPagamento::ipPrazo);
    EXPECT_EQ(n.Ide.indPres, TpcnPresencaComprador::pcOutros);
    EXPECT_EQ(n.Ide.indIntermed, TindIntermed::iiSemOperacao); // from 4.00 on only
    EXPECT_EQ(n.Det.Items(0)->Prod.cBenef, "");
    ASSERT_EQ(n.pag.Count(), 2);
    EXPECT_EQ(n.pag.Items(0)->vPag, C("20"));
    EXPECT_EQ(n.pag.Items(1)->tPag, TpcnFormaPagamento::fpCheque);
}

TEST(ReaderVersoes, Layout200) {
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.LoadFromFile(fixture("nfe200.xml")));
    const TNFe& n = c.NotasFiscais.GetItem(0)->NFe;
    EXPECT_DOUBLE_EQ(n.Ide.dEmi, EncodeDate(2026, 11, 7));
    EXPECT_DOUBLE_EQ(n.Ide.dSaiEnt, EncodeDate(2026, 11, 8));
    // A time without a date is held as a fraction of day zero, 30 December 1899. 13:45:10 is 49510
    // of 86400 seconds, about 0.573.
    EXPECT_NEAR(n.Ide.hSaiEnt, EncodeDateTime(1899, 12, 30, 13, 45, 10), 1e-9);
    EXPECT_EQ(n.Ide.indPag, TpcnIndicadorPagamento::ipVista);
    // No payment entries at this version, so code using pag must cope with an empty list.
    EXPECT_EQ(n.pag.Count(), 0);
    EXPECT_EQ(n.Dest.IM, "");                                   // from 3.00 on only
    EXPECT_EQ(n.Dest.indIEDest, TpcnindIEDest::inContribuinte); // not read below 3.00
    EXPECT_EQ(n.Dest.Email, "fiscal@quorix.example");
}

TEST(ReaderVersoes, Layout400SemIndPag) {
    TNFeComponente c;
    ASSERT_TRUE(c.NotasFiscais.LoadFromFile(fixture("nfe55_normal.xml")));
    bool ok = false;
    // Compared with whatever the conversion gives for empty text instead of a named value, so the
    // test follows that default if it changes. The ok flag is needed only to make the call.
    EXPECT_EQ(c.NotasFiscais.GetItem(0)->NFe.Ide.indPag, StrToIndpag(ok, QString()));
}

TEST(ReaderVersoes, FormasDoTextoLeemIgual) {
    // apostrophes, CR LF and a bare NFe give the same document apart from
    // their number and protocol
    TNFeComponente a, b, d;
    ASSERT_TRUE(a.NotasFiscais.LoadFromFile(fixture("nfe_apostrofo.xml")));
    // Line ends may also fall inside items, where the reader drops them, so the fields compared
    // below must come out the same.
    ASSERT_TRUE(b.NotasFiscais.LoadFromFile(fixture("nfe_crlf.xml")));
    ASSERT_TRUE(d.NotasFiscais.LoadFromFile(fixture("nfe_sem_proc.xml")));
    for (TNFeComponente* c : {&a, &b, &d}) {
        const TNFe& n = c->NotasFiscais.GetItem(0)->NFe;
        ASSERT_EQ(n.Det.Count(), 2);
        EXPECT_EQ(n.Det.Items(1)->Prod.xProd, "CERVEJA LATA 350ML");
        EXPECT_EQ(n.Det.Items(1)->Imposto.ICMS.CST, TpcnCSTIcms::cst60);
        EXPECT_EQ(n.Det.Items(0)->Imposto.ICMS.vICMS, C("4.05"));
        EXPECT_EQ(n.Emit.EnderEmit.xMun, "CAMPINAS");
    }
    // The protocol comes from the wrapper around the note. A bare note has none, and its status
    // stays 0 with an empty number, which is how a caller can recognise it.
    EXPECT_EQ(a.NotasFiscais.GetItem(0)->NFe.procNFe.cStat, 100);
    EXPECT_EQ(b.NotasFiscais.GetItem(0)->NFe.procNFe.nProt, "135260000048030");
    EXPECT_EQ(d.NotasFiscais.GetItem(0)->NFe.procNFe.cStat, 0);
    EXPECT_EQ(d.NotasFiscais.GetItem(0)->NFe.procNFe.nProt, "");
}
