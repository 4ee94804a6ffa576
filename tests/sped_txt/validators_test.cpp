/*
 * Runs the document and code validators over fixed accepted and refused inputs, mostly in loops
 * that print the failing input. The tests share no state; the state registration vectors come from
 * a CSV file, the other inputs are written here.
 */
#include "sped/txt/validators.h"
#include "support/testsupport.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace sped;

TEST(Validators, CNPJandCPF) {
    struct Case {
        QString doc;
        bool cnpj;
        bool valido;
    };
    // Empty is accepted for both documents, but blanks are not. For CPF 529982247-25, weights 10
    // to 2 sum to 295, 295 mod 11 = 9, first digit 11 - 9 = 2; weights 11 to 2 then give 347,
    // remainder 6, second digit 5. The repeated-digit numbers satisfy this arithmetic too, so they
    // need a refusal of their own.
    const Case cases[] = {
        {"", true, true},
        {"00000000000000", true, false},
        {"11.222.333/0001-81", true, true},
        {"11222333000181", true, true},
        {"11222333000182", true, false},
        {"1122233300018", true, false},
        {"1122233300018A", true, false},
        // the alphanumeric CNPJ, each character worth its code minus 48 (A 17,
        // B 18, C 19, D 20, E 21): 1·5 + 2·4 + 17·3 + 18·2 + 19·9 + 3·8 + 4·7 +
        // 5·6 + 0·5 + 1·4 + 20·3 + 21·2 = 459, 459 mod 11 = 8, first digit 3;
        // with it, weights 6 to 2: 424, 424 mod 11 = 6, second digit 5
        {"12ABC34501DE35", true, true},
        {"12.abc.345/01de-35", true, true},
        {"12ABC34501DE36", true, false},
        {"12ABC34501DE53", true, false},
        {"12ABC34501DE3F", true, false}, // a check digit is a digit
        {"12ABC34501D?35", true, false},
        {"   ", true, false},
        {"", false, true},
        {"529.982.247-25", false, true},
        {"52998224725", false, true},
        {"52998224726", false, false},
        {"11111111111", false, false},
        {"00000000000", false, false},
        {"5299822472", false, false},
        {"5299822472A", false, false}, // a CPF has no letters
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cnpj ? funChecaCNPJ(c.doc) : funChecaCPF(c.doc), c.valido) << c.doc.toStdString();
}

TEST(Validators, UF) {
    for (const char* uf : {"AC", "SP", "EX", "to", " rs "})
        EXPECT_TRUE(funChecaUF(uf)) << uf;
    for (const char* uf : {"", "XX", "S", "SPP"})
        EXPECT_FALSE(funChecaUF(uf)) << uf;
}

TEST(Validators, InscricaoEstadualVectorsOfEveryState) {
    QFile f(QStringLiteral(QUORIX_TEST_DIR "/inscricao-estadual-exemplos.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    f.readLine(); // header
    QSet<QString> states;
    int rows = 0;
    while (!f.atEnd()) {
        // Trimming drops the line ending, without which the last field would never equal "1".
        const QStringList r = QString::fromUtf8(f.readLine()).trimmed().split(u';');
        if (r.size() != 3)
            continue;
        ++rows;
        states.insert(r[0]);
        EXPECT_EQ(funChecaIE(r[1], r[0]), r[2] == QLatin1String("1")) << r.join(u';').toStdString();
    }
    // Rows without three fields are skipped silently above, so the exact totals are what reveals a
    // damaged or shortened file. A new vector must change 152.
    EXPECT_EQ(rows, 152);
    EXPECT_EQ(states.size(), 27);
}

TEST(Validators, InscricaoEstadualRules) {
    // The exemption word passes in either case, while an empty registration fails, unlike an empty
    // CNPJ or CPF.
    EXPECT_TRUE(funChecaIE("isento", "SP"));
    EXPECT_TRUE(funChecaIE("ISENTO", "ba"));
    EXPECT_FALSE(funChecaIE("", "SP"));
    EXPECT_TRUE(funChecaIE("110.042.490-114", "SP")); // cleaned like the other documents
    EXPECT_TRUE(funChecaIE("P-01100424.3/002", "SP"));
    EXPECT_FALSE(funChecaIE("110042490114", "XX"));
    // The same number passes for SP: the state selects the rule.
    EXPECT_FALSE(funChecaIE("110042490114", "RJ"));
    EXPECT_FALSE(funChecaIE("123", "EX"));
    EXPECT_FALSE(funChecaIE("11004249011A", "SP"));
}

TEST(Validators, CEP) {
    struct Case {
        const char* cep;
        const char* uf;
        bool valido;
    };
    // An empty state leaves only the CEP itself to be judged, but an empty CEP fails. DF needs
    // more than one range: 70040010 and 73000000 are its own, while 72800000 between them is
    // accepted for GO.
    const Case cases[] = {
        {"01310-100", "SP", true}, {"01310100", "", true},   {"01310100", "RJ", false}, {"20040-020", "RJ", true},
        {"70040010", "DF", true},  {"72800000", "GO", true}, {"73000000", "DF", true},  {"78900000", "RO", false},
        {"78900000", "GO", false}, {"76800000", "RO", true}, {"99999999", "RS", true},  {"00999999", "", true},
        {"0131010", "SP", false},  {"013101000", "", false}, {"0131010A", "", false},   {"01310100", "XX", false},
        {"01310100", "EX", false}, {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(funChecaCEP(c.cep, c.uf), c.valido) << c.cep << " " << c.uf;
}

TEST(Validators, Municipio) {
    // The check digit alone cannot decide: for 220191, weights 1 and 2 alternating give
    // 2+4+0+2+9+2 = 19, hence digit 1, yet 2201919 must pass.
    for (int code : {3550308, 3304557, 5300108, 1702109, 4314902, 9999999, 2201919, 5203962, 1504752, 4212650, 4220000,
                     5006275, 4314548, 5101837})
        EXPECT_TRUE(funChecaMUN(code)) << code;
    for (int code : {0, 3550309, 1234567, 99999999, -3550308})
        EXPECT_FALSE(funChecaMUN(code)) << code;
}

TEST(Validators, SmallLists) {
    EXPECT_TRUE(funChecaGENERO("00"));
    EXPECT_TRUE(funChecaGENERO("99"));
    for (const char* g : {"", "0", "100", " 1", "1a"})
        EXPECT_FALSE(funChecaGENERO(g)) << g;

    // The second code is judged against the first: "08" passes under "06" but not under "29", and
    // under "55" even "zz" passes.
    EXPECT_TRUE(funChecaCOD_CONS("06", "08"));
    EXPECT_FALSE(funChecaCOD_CONS("06", "09"));
    EXPECT_TRUE(funChecaCOD_CONS("28", "01"));
    EXPECT_TRUE(funChecaCOD_CONS("29", "99"));
    EXPECT_FALSE(funChecaCOD_CONS("29", "08"));
    EXPECT_TRUE(funChecaCOD_CONS("55", "zz"));

    EXPECT_EQ(funStrZero("7", 3), "007");
    // Padding never cuts: a longer text comes back whole.
    EXPECT_EQ(funStrZero("1234", 3), "1234");
    EXPECT_EQ(funStrZero("", 2), "00");
}
