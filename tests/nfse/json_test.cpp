// The JSON reader: the service list the reader takes out of a description,
// forgiving reads, ownership of handed-out wrappers, errors and writing.

#include "nfse/json.h"
#include "platform/datetime.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

using namespace nfse;

// Exercises the JSON wrappers from parsing to serialising. A test builds a root with Parse or
// AddPair, takes child wrappers out of it and compares typed reads, exceptions or the written
// text. The children are raw pointers into a tree the root keeps, so they are used only while that
// root is in scope, and edits made through them show up in the root's own text. Reads forgive a
// missing or null member but throw on a value of the wrong kind.
TEST(Json, ListaDeServicosComMembroAusenteENulo) {
    const QString discriminacao =
        QStringLiteral("[{\"Descricao\":\"Manutenção\",\"ValorUnitario\":10.5,\"Quantidade\":2,\"ValorTotal\":21},"
                       "{\"Descricao\":\"Peças\",\"ValorUnitario\":null,\"ValorTotal\":5}]");
    auto json = TJSONObject::Parse(QStringLiteral("{\"a\": ") + discriminacao + QStringLiteral("}"));
    TJSONArray* itens = json->GetAsJSONArray(QStringLiteral("a"));
    ASSERT_EQ(itens->Count(), 2);

    TJSONObject* primeiro = itens->GetItemAsJSONObject(0);
    EXPECT_EQ(primeiro->GetAsString(QStringLiteral("Descricao")), u"Manutenção"_qs);
    // Raw currency counts ten-thousandths, so 10.5 becomes 105000 and the later totals follow the
    // same scale.
    EXPECT_EQ(primeiro->GetAsCurrency(QStringLiteral("ValorUnitario")), platform::Currency::fromRaw(105000));
    EXPECT_EQ(primeiro->GetAsCurrency(QStringLiteral("Quantidade")), platform::Currency::fromRaw(20000));
    EXPECT_EQ(primeiro->GetAsCurrency(QStringLiteral("ValorTotal")), platform::Currency::fromRaw(210000));

    TJSONObject* segundo = itens->ItemAsJSONObject(1);
    EXPECT_EQ(segundo->GetAsString(QStringLiteral("Descricao")), u"Peças"_qs);
    // A null member and a missing one read alike: zero, empty text or false, with no exception.
    EXPECT_EQ(segundo->GetAsCurrency(QStringLiteral("ValorUnitario")), platform::Currency()); // null
    EXPECT_EQ(segundo->GetAsCurrency(QStringLiteral("Quantidade")), platform::Currency());    // absent
    EXPECT_EQ(segundo->GetAsString(QStringLiteral("ValorUnitario")), "");
    EXPECT_EQ(segundo->GetAsInteger(QStringLiteral("Quantidade")), 0);
    EXPECT_FALSE(segundo->GetAsBoolean(QStringLiteral("ValorUnitario")));
    EXPECT_TRUE(segundo->IsNull(QStringLiteral("ValorUnitario")));
    EXPECT_TRUE(segundo->IsNull(QStringLiteral("Quantidade")));
    // A missing object gives nullptr, so callers must test it. The array read behaves differently
    // and creates the member.
    EXPECT_EQ(segundo->GetAsJSONObject(QStringLiteral("Quantidade")), nullptr);
    EXPECT_TRUE(segundo->GetAsSplitResult(QStringLiteral("Quantidade")).isEmpty());
    EXPECT_EQ(segundo->GetAsCurrency(QStringLiteral("ValorTotal")), platform::Currency::fromInt(5));
}

TEST(Json, MoedaArredondaEmQuatroCasas) {
    auto json = TJSONObject::Parse(QStringLiteral("{\"v\":0.123456,\"meio\":0.03125,\"meio2\":0.09375,\"texto\":\"12."
                                                  "5\",\"sim\":true,\"grande\":9007199254740993}"));
    // 0.123456 is 1234.56 ten-thousandths, which rounds up to 1235.
    EXPECT_EQ(json->GetAsCurrency(QStringLiteral("v")), platform::Currency::fromRaw(1235));
    // Exact binary halves: ties go to the even neighbour.
    EXPECT_EQ(json->GetAsCurrency(QStringLiteral("meio")), platform::Currency::fromRaw(312));
    // 0.09375 is 937.5 ten-thousandths and goes up to the even 938, while 0.03125 is 312.5 and
    // goes down to 312. Rounding halves upwards would break the earlier case.
    EXPECT_EQ(json->GetAsCurrency(QStringLiteral("meio2")), platform::Currency::fromRaw(938));
    // A string holding a number with a decimal point is accepted by the float read.
    EXPECT_DOUBLE_EQ(json->GetAsFloat(QStringLiteral("texto")), 12.5);
    EXPECT_EQ(json->GetAsInteger(QStringLiteral("sim")), 1);
    // The text read keeps the digits of the source and doesn't pass through the four-place
    // currency rounding.
    EXPECT_EQ(json->GetAsString(QStringLiteral("v")), "0.123456");
    EXPECT_EQ(json->GetAsString(QStringLiteral("sim")), "true");
}

TEST(Json, ArrayAusenteEAdicionadoVazio) {
    auto json = TJSONObject::Parse(QStringLiteral("{\"b\":1}"));
    // Asking for a missing array adds an empty one to the object, so this read changes what ToJSON
    // writes afterwards.
    TJSONArray* a = json->GetAsJSONArray(QStringLiteral("lista"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(json->ToJSON(), "{\"b\":1,\"lista\":[]}");
}

TEST(Json, IndiceForaDaLista) {
    auto a = TJSONArray::Parse(QStringLiteral("[{\"x\":1},2]"));
    try {
        // The valid indexes are 0 and 1, so Count() is the first one out of range and appears as 2
        // in the message.
        a->GetItemAsJSONObject(a->Count());
        // Reached only when nothing was thrown; without it a call that quietly succeeds would let
        // the test pass.
        FAIL();
    } catch (const platform::EArgumentOutOfRange& e) {
        EXPECT_EQ(e.message(), "List index out of bounds (2)");
    }
    EXPECT_THROW(a->GetItems(-1), platform::EArgumentOutOfRange);
    EXPECT_EQ(a->GetItems(1), "2");
    try {
        // The index is valid here but the element is a number, so the failure is a cast error and
        // not a bounds error.
        a->GetItemAsJSONObject(1);
        FAIL();
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.message(), "Cannot cast number into object");
    }
}

TEST(Json, ErrosDeLeituraEDeTipo) {
    try {
        // The colon is missing, so the parser's own reason must survive in the message together
        // with the position.
        TJSONObject::Parse(QStringLiteral("{\"a\" 1}"));
        FAIL();
    } catch (const EJSONException& e) {
        EXPECT_TRUE(e.message().contains("missing name separator")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"(posição "_qs)) << e.message().toStdString();
    }
    try {
        // This text is well-formed JSON, but its root is an array, so it fails as a cast and not
        // as a syntax error.
        TJSONObject::Parse(QStringLiteral("[{\"a\":1}]"));
        FAIL();
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.message(), "Invalid class typecast");
    }
    EXPECT_THROW(TJSONArray::Parse(QStringLiteral("{}")), EInvalidCast);

    auto json = TJSONObject::Parse(QStringLiteral("{\"o\":{\"x\":1},\"t\":\"1,5\"}"));
    try {
        json->GetAsFloat(QStringLiteral("o"));
        FAIL();
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.message(), "Cannot cast object into number");
    }
    // A decimal comma isn't accepted in a string. The kind of value is allowed but its text can't
    // be converted, hence EConvertError instead of EInvalidCast.
    EXPECT_THROW(json->GetAsFloat(QStringLiteral("t")), platform::EConvertError);
    // Only a missing member is turned into an empty array; one that exists with another type
    // throws.
    EXPECT_THROW(json->GetAsJSONArray(QStringLiteral("o")), EInvalidCast);

    // Empty input is no syntax error and yields an empty object.
    EXPECT_EQ(TJSONObject::Parse(QString())->ToJSON(), "{}");
}

TEST(Json, DatasLidas) {
    auto json = TJSONObject::Parse(QStringLiteral(
        "{\"d\":\"2023-05-10\",\"br\":\"10-05-2023\",\"dh\":\"2023-05-10T14:30:00-03:00\",\"h\":\"14:30:00.000\"}"));
    EXPECT_DOUBLE_EQ(json->GetAsISODate(QStringLiteral("d")), platform::EncodeDate(2023, 5, 10));
    EXPECT_DOUBLE_EQ(json->GetAsDateTimeBr(QStringLiteral("br")), platform::EncodeDate(2023, 5, 10));
    // The -03:00 offset isn't applied: the clock time stays 14:30.
    EXPECT_NEAR(json->GetAsISODateTime(QStringLiteral("dh")), platform::EncodeDateTime(2023, 5, 10, 14, 30, 0), 1e-9);
    // A time is a fraction of a day, here 870 minutes out of 1440.
    EXPECT_NEAR(json->GetAsISOTime(QStringLiteral("h")), (14 * 60 + 30) / 1440.0, 1e-9);
    EXPECT_EQ(json->GetAsISODate(QStringLiteral("ausente")), 0.0);
}

TEST(Json, EscritaVoltaAoPai) {
    TJSONObject raiz;
    // The unique_ptr hands the child over to the root, so the pointer to work with is fetched back
    // from the root.
    raiz.AddPair(QStringLiteral("o"), std::make_unique<TJSONObject>());
    TJSONObject* o = raiz.GetAsJSONObject(QStringLiteral("o"));
    // The trailing false leaves out an empty value, so "zero" never reaches the text. Members are
    // written in name order, which puts "l" first although it is added last.
    o->AddPair(QStringLiteral("n"), 2).AddPair(QStringLiteral("zero"), 0, false).AddPair(QStringLiteral("s"), "x");
    // AddElementJSONString parses its text, so the element is nested as an object and not stored
    // as a quoted string.
    o->GetAsJSONArray(QStringLiteral("l"))->AddElement(QStringLiteral("a")).AddElementJSONString("{\"k\":true}");
    EXPECT_EQ(raiz.ToJSON(), "{\"o\":{\"l\":[\"a\",{\"k\":true}],\"n\":2,\"s\":\"x\"}}");

    // In the second call false is the value to store, not the flag that drops empty values.
    raiz.AddPair(QStringLiteral("vazio"), QString(), false).AddPair(QStringLiteral("b"), false);
    raiz.AddPairISODate(QStringLiteral("d"), platform::EncodeDate(2023, 5, 10));
    raiz.AddPairISODate(QStringLiteral("semData"), 0, false);
    // An empty array counts as an empty value too and is left out.
    raiz.AddPair(QStringLiteral("arr"), std::make_unique<TJSONArray>(), false);
    EXPECT_EQ(raiz.GetAsString(QStringLiteral("d")), "2023-05-10");
    EXPECT_TRUE(raiz.IsNull(QStringLiteral("vazio")));
    EXPECT_TRUE(raiz.IsNull(QStringLiteral("semData")));
    EXPECT_TRUE(raiz.IsNull(QStringLiteral("arr")));
    EXPECT_FALSE(raiz.GetAsBoolean(QStringLiteral("b")));

    // The text wraps its value in a member with the same name as the pair. The inner value is what
    // gets stored, so q is reached directly under p.
    raiz.AddPairJSONObject(QStringLiteral("p"), QStringLiteral("{\"p\":{\"q\":1},\"r\":2}"));
    EXPECT_EQ(raiz.GetAsJSONObject(QStringLiteral("p"))->GetAsInteger(QStringLiteral("q")), 1);
    raiz.AddPairJSONArray(QStringLiteral("m"), QStringLiteral("[1,2]"));
    EXPECT_EQ(raiz.GetAsSplitResult(QStringLiteral("m")), QStringList({"1", "2"}));
}

TEST(Json, TextosComAspasEBarraSaoEscapados) {
    TJSONObject json;
    json.AddPair(QStringLiteral("l"), QStringList({QStringLiteral("a\"b"), QStringLiteral("c\\d")}));
    // Without the C++ escapes the items are a"b and c\d; JSON puts one backslash before the quote
    // and one before the backslash.
    EXPECT_EQ(json.ToJSON(), "{\"l\":[\"a\\\"b\",\"c\\\\d\"]}");
    auto lido = TJSONObject::Parse(json.ToJSON());
    EXPECT_EQ(lido->GetAsSplitResult(QStringLiteral("l")), QStringList({"a\"b", "c\\d"}));
    QStringList l;
    lido->Value(QStringLiteral("l"), l);
    EXPECT_EQ(l.size(), 2);
}
