/*
 * Checks TLeitor, which reads XML by searching for tags in plain text. rExtrai cuts a group out of
 * the level above it, with Arquivo as level 0, and leaves it in Grupo; rCampo and rAtributo then
 * read values from Grupo. State carries over from one call to the next, and several tests depend
 * on the order of their calls. The others cover number, date and entity conversion, the stack of
 * stored groups and loading from a file or a device.
 */
#include "nfe/leitor.h"
#include "platform/errors.h"
#include "testsupport.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nfe;
using platform::EncodeDate;
using platform::EncodeDateTime;

namespace {
// Puts the same text in both members, so that fields can be read without a call to rExtrai first.
TLeitor comGrupo(const QString& grupo) {
    TLeitor l;
    l.Arquivo = grupo;
    l.Grupo = grupo;
    return l;
}
} // namespace

// Level 1 is cut from Arquivo and level 2 from what level 1 holds, while field reads use the group
// that was cut last.
TEST(Leitor, ExtraiNiveisEOcorrencias) {
    TLeitor l;
    l.Arquivo = "<NFe><ide><NFref><refNFe>1</refNFe></NFref><NFref><refNFe>2</refNFe></NFref></ide>"
                "<emit xmlns:x='u'><xNome>A</xNome></emit></NFe>";
    EXPECT_EQ(l.rExtrai(1, "ide"), "<ide><NFref><refNFe>1</refNFe></NFref><NFref><refNFe>2</refNFe></NFref></ide>");
    // The empty third argument gives the closing tag the same name as the opening one; the fourth
    // picks the occurrence, counted from 1.
    EXPECT_EQ(l.rExtrai(2, "NFref", "", 2), "<NFref><refNFe>2</refNFe></NFref>");
    EXPECT_EQ(l.rCampo(tcStr, "refNFe").AsString(), "2");
    EXPECT_EQ(l.rExtrai(2, "NFref", "", 3), "");
    EXPECT_EQ(l.Grupo, "");
    EXPECT_EQ(l.Nivel(2), "<NFref><refNFe>2</refNFe></NFref>"); // a failed extract keeps the level
    // Blanks around the name are dropped, and an opening tag with attributes still matches.
    EXPECT_EQ(l.rExtrai(1, " emit "), "<emit xmlns:x='u'><xNome>A</xNome></emit>");
    EXPECT_EQ(l.rCampo(tcStr, "xNome").AsString(), "A");
    EXPECT_EQ(l.rExtrai(1, "dest"), "");
    // The miss emptied Grupo, so the "A" read just before must not linger. Reads from an absent
    // group give empty text or 0 and do not throw.
    EXPECT_EQ(l.rCampo(tcStr, "xNome").AsString(), "");
    EXPECT_EQ(l.rCampo(tcInt, "cMun").AsInteger(), 0);
}

TEST(Leitor, GrupoAntesDoPrimeiroFechamento) {
    TLeitor l;
    // The group whose start precedes the first closing tag of TagFim.
    l.Arquivo = "<det nItem=\"2\"><a>2</a></det><det nItem=\"1\"><a>1</a></det>";
    // The first closing tag belongs to item 2 and the start of item 1 comes after it, so nothing
    // is found although the item exists.
    EXPECT_EQ(l.rExtrai(1, "det nItem=\"1\"", "det"), "");
    EXPECT_EQ(l.rExtrai(1, "det nItem=\"2\"", "det"), "<det nItem=\"2\"><a>2</a></det>");
    // Without a closing tag only the first L + 3 characters are searched.
    l.Arquivo = "<ab>xyz";
    // L is the length of the name. For "ab", the 5 characters searched hold the whole start tag,
    // which is returned alone.
    EXPECT_EQ(l.rExtrai(1, "ab"), "<ab>");
    l.Arquivo = "  <ab>xyz";
    // Two leading blanks push the ">" of the start tag to the sixth character, out of reach.
    EXPECT_EQ(l.rExtrai(1, "ab"), "");
    // Level 0 is Arquivo itself and cannot be the target of a cut.
    EXPECT_THROW(l.rExtrai(0, "ab"), platform::EArgumentOutOfRange);
    l.Arquivo = "<ab></ab>";
    EXPECT_EQ(l.rExtrai(11, "ab"), ""); // level 10 is still empty
    // Fills the levels in order, each from the one before. A level keeps its outer tags, so the
    // same group can be cut out of itself.
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(l.rExtrai(n, "ab"), "<ab></ab>");
    // The same call returned empty text while level 10 was empty; now that it holds text, level 11
    // is out of range.
    EXPECT_THROW(l.rExtrai(11, "ab"), platform::EArgumentOutOfRange);
}

TEST(Leitor, CampoSemCaixaEFormas) {
    TLeitor l = comGrupo("<emit><xNome>A &amp; B</xNome><vICMSST>5</vICMSST><infCpl/>"
                         "<obs a='1'>x</obs><e> <![CDATA[c&amp;d]]> </e></emit>");
    EXPECT_EQ(l.rCampo(tcStr, "xNome").AsString(), "A & B");
    // tcEsp returns the reference as written, where tcStr decodes it.
    EXPECT_EQ(l.rCampo(tcEsp, "xNome").AsString(), "A &amp; B");
    EXPECT_EQ(l.rCampo(tcStr, " xnome ").AsString(), "A & B");
    // The name must match in full: vICMS is not found in vICMSST, and a missing number reads as 0.
    EXPECT_EQ(l.rCampo(tcDe2, "vICMS").AsFloat(), 0);
    EXPECT_EQ(l.rCampo(tcDe2, "vICMSST").AsFloat(), 5);
    EXPECT_EQ(l.rCampo(tcStr, "infCpl").AsString(), "");
    EXPECT_EQ(l.rCampo(tcStr, "obs").AsString(), "x");
    // Blanks around the CDATA section are dropped and its content is taken literally, so the
    // reference inside stays.
    EXPECT_EQ(l.rCampo(tcStr, "e").AsString(), "c&amp;d");
    TLeitor det = comGrupo("<det nItem='1'>x</det>");
    EXPECT_EQ(det.rCampo(tcStr, "det").AsString(), "x");
    // Both closing tags of b come before its opening tag, so there is no value to cut.
    TLeitor invertido = comGrupo("<a></b>1</b><b>2</a>");
    EXPECT_EQ(invertido.rCampo(tcStr, "b").AsString(), "");
    // The third argument is a stop tag: the search for b ends at a, which comes first, while a is
    // found before b is reached.
    TLeitor parada = comGrupo("<a>1</a><b>2</b>");
    EXPECT_EQ(parada.rCampo(tcStr, "b", "a").AsString(), "");
    EXPECT_EQ(parada.rCampo(tcStr, "a", "b").AsString(), "1");
}

// Letters of a tag match in any case; other characters only as written,
// also those that differ from a letter's case in the same way.
TEST(Leitor, CampoDeNomesQuaseIguais) {
    TLeitor l = comGrupo(QStringLiteral("<g><v[>1</v[><v{>2</v{><x_>3</x_><x\u007f>4</x\u007f><a-b>5</a-b>"
                                        "<a\rb>6</a\rb><vAbc>7</vAbc></g>"));
    // "[" and "{", "_" and U+007F, "-" and the carriage return are each 0x20 apart, as "A" and "a"
    // are. A comparison that merely ignored that bit would find "v[" first and read "1" for "v{".
    const struct {
        QString tag, valor;
    } casos[] = {{"v[", "1"},  {"v{", "2"},   {"x_", "3"},  {QStringLiteral("x\u007f"), "4"},
                 {"a-b", "5"}, {"a\rb", "6"}, {"VABC", "7"}};
    for (const auto& c : casos)
        EXPECT_EQ(l.rCampo(tcStr, c.tag).AsString(), c.valor) << c.tag.toStdString();
}

TEST(Leitor, ConversoesNumericas) {
    struct Caso {
        // tcInt keeps the digits alone, so "-5" gives 5 and "1.5" gives 15. 12345678901 does not
        // fit in 32 bits and gives 0; tcInt64 holds it.
        TpcnTipoCampo tipo;
        QString conteudo;
        double esperado;
    } casos[] = {
        {tcInt, "00123", 123},
        {tcInt, "", 0},
        {tcInt, "12345678901", 0},
        {tcInt, "-5", 5},
        {tcInt, "1.5", 15},
        {tcInt64, "12345678901", 12345678901.0},
        {tcDe2, "10,5", 10.5},
        {tcDe2, "10.5", 10.5},
        {tcDe2, "abc", 0},
        {tcDe2, "", 0},
        {tcDe4, "1.234,56", 1234.56},
        {tcDe10, " 10.1234567891 ", 10.1234567891},
        {tcDe2, "-3.25", -3.25},
        {tcDe2, "1 2", 0},
    };
    // The decimal types accept a comma or a point and keep the sign; in "1.234,56" the point
    // separates thousands. Text that is no number gives 0 and does not throw.
    for (const auto& c : casos) {
        TLeitor l = comGrupo("<v>" + c.conteudo + "</v>");
        EXPECT_DOUBLE_EQ(l.rCampo(c.tipo, "v").AsFloat(), c.esperado) << c.conteudo.toStdString();
    }
    TLeitor l = comGrupo("<v>1.23455</v><w>18,00</w>");
    // The raw value counts ten-thousandths: 1.23455 is 12345.5 of them and rounds to 12346.
    EXPECT_EQ(l.rCampo(tcDe4, "v").AsCurrency(), platform::Currency::fromRaw(12346));
    EXPECT_EQ(l.rCampo(tcDe2, "w").AsCurrency(), platform::Currency::fromInt(18));
    EXPECT_EQ(l.rCampo(tcDe2, "w").AsString(), "18");
    // tcInt drops the comma, so "18,00" becomes 1800. Reading a decimal field with this type
    // raises no error.
    EXPECT_EQ(l.rCampo(tcInt, "w").AsString(), "1800");
}

TEST(Leitor, ConversoesDeData) {
    struct Caso {
        // tcDatHor takes the ISO form and the day-first form, the latter even without a blank
        // before the time. The offset is not applied: 14:30 at -03:00 stays 14:30.
        TpcnTipoCampo tipo;
        QString conteudo;
        // Counted in days from 1899-12-30, which is why times without a date expect that day and
        // empty text expects 0.
        double esperado;
    } casos[] = {
        {tcDat, "2026-11-05", EncodeDate(2026, 11, 5)},
        {tcDatHor, "2023-05-10T14:30:00-03:00", EncodeDateTime(2023, 5, 10, 14, 30, 0)},
        {tcDatHor, "10/05/2023 14:30:00", EncodeDateTime(2023, 5, 10, 14, 30, 0)},
        {tcDatHor, "10/05/202314:30:00", EncodeDateTime(2023, 5, 10, 14, 30, 0)},
        {tcDatHor, "2023-05-10T14:30", EncodeDateTime(2023, 5, 10, 14, 30, 0)},
        {tcHor, "08:15:30", EncodeDateTime(1899, 12, 30, 8, 15, 30)},
        {tcDatCFe, "20261105", EncodeDate(2026, 11, 5)},
        {tcHorCFe, "081530", EncodeDateTime(1899, 12, 30, 8, 15, 30)},
        {tcDatVcto, "05/11/2026", EncodeDate(2026, 11, 5)},
        {tcDatHorCFe, "20261105081530", EncodeDateTime(2026, 11, 5, 8, 15, 30)},
        {tcDatBol, "05112026", EncodeDate(2026, 11, 5)},
        {tcDat, "", 0},
    };
    for (const auto& c : casos) {
        TLeitor l = comGrupo("<d>" + c.conteudo + "</d>");
        // 1e-9 of a day is about 86 microseconds: it absorbs the rounding of the day fraction,
        // while an error of one second still fails.
        EXPECT_NEAR(l.rCampo(c.tipo, "d").AsDateTime(), c.esperado, 1e-9) << c.conteudo.toStdString();
    }
    // Unlike numbers, text that forms no real date throws instead of reading as 0. A tcDatHor
    // without its time is refused in both forms.
    struct Falha {
        TpcnTipoCampo tipo;
        QString conteudo;
    } falhas[] = {{tcDatHor, "2023-05-10"}, {tcDat, "2023-13-01"},    {tcDat, "20x3-01-01"},
                  {tcHor, "25:00:00"},      {tcDatHor, "10/05/2023"}, {tcDat, "2023-02-30"}};
    for (const auto& f : falhas) {
        TLeitor l = comGrupo("<d>" + f.conteudo + "</d>");
        EXPECT_THROW(l.rCampo(f.tipo, "d"), platform::Exception) << f.conteudo.toStdString();
    }
}

TEST(Leitor, TiposNaoSuportados) {
    // rCampo refuses these types whatever the content, so even a plain "1" must throw.
    for (TpcnTipoCampo t : {tcBoolStr, tcStrOrig, tcNumStr, tcDe1}) {
        TLeitor l = comGrupo("<x>1</x>");
        try {
            l.rCampo(t, "x");
            FAIL() << "sem erro";
        } catch (const platform::Exception& e) {
            // The tag appears in upper case although it was asked for as "x", and the value read
            // closes the message.
            EXPECT_EQ(e.message(), "Tag <X> com conteúdo inválido. 1");
        }
    }
}

TEST(Leitor, AtributosECnpjCpf) {
    TLeitor l = comGrupo("<infNFe versao='4.00' Id='NFe123'>");
    // The text ends after the opening tag, so reading an attribute needs no closing tag. The name
    // may come with or without its "=".
    EXPECT_EQ(l.rAtributo("Id=", "infNFe"), "NFe123");
    TLeitor p = comGrupo("<nfeProc versao='1.00'><NFe><infNFe versao='4.00' Id='NFe123'>");
    // The second argument names the element to look in; without it the first versao of the group
    // is returned, here the one of nfeProc.
    EXPECT_EQ(p.rAtributo("versao=", "infNFe"), "4.00");
    EXPECT_EQ(p.rAtributo("versao"), "1.00");
    EXPECT_EQ(p.rAtributo(" "), "");
    EXPECT_EQ(p.rAtributo("xCampo"), "");
    TLeitor q = comGrupo("<obsCont xCampo=\" Lote &amp; 1\"><xTexto>12</xTexto></obsCont>");
    EXPECT_EQ(q.rAtributo("xCampo"), "Lote & 1");
    TLeitor cpf = comGrupo("<dest><CPF>123</CPF></dest>");
    // The CPF is read when the group has no CNPJ; with both present, as below, the CNPJ wins.
    EXPECT_EQ(cpf.rCampoCNPJCPF(), "123");
    TLeitor cnpj = comGrupo("<dest><CNPJ>456</CNPJ><CPF>123</CPF></dest>");
    EXPECT_EQ(cnpj.rCampoCNPJCPF(), "456");
}

TEST(Leitor, PilhaDeGruposECarga) {
    TLeitor l;
    l.Arquivo = "tudo";
    // With nothing stored, the restore falls back to the whole text in Arquivo.
    l.GroupRestore(true);
    EXPECT_EQ(l.Grupo, "tudo");
    l.Grupo = "g1";
    l.GroupStore();
    l.Grupo = "g2";
    // With false the stored group stays on the stack, so the next restore finds "g1" again; with
    // true it is removed.
    l.GroupRestore(false);
    EXPECT_EQ(l.Grupo, "g1");
    l.Grupo = "g3";
    l.GroupRestore(true);
    EXPECT_EQ(l.Grupo, "g1");
    l.GroupRestore(true);
    EXPECT_EQ(l.Grupo, "tudo");
    // Positions count from 1, and 0 means not found.
    EXPECT_EQ(TLeitor::PosLast("ab", "abxab"), 4);
    EXPECT_EQ(TLeitor::PosLast("q", "abxab"), 0);

    QTemporaryDir dir;
    QFile f(dir.filePath("a.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte E7 followed by "<" is not valid UTF-8 and must still come out as "ç". The line
    // breaks are mixed on purpose of the check: loading by file name turns them into "\r\n" and
    // adds one after the last line.
    f.write("<a>\xE7</a>\n<b/>\r\n<c/>");
    // Closed before loading, so that the buffered bytes have reached the file.
    f.close();
    EXPECT_TRUE(l.CarregarArquivo(f.fileName()));
    EXPECT_EQ(l.Arquivo, u"<a>ç</a>\r\n<b/>\r\n<c/>\r\n"_qs);
    EXPECT_THROW(l.CarregarArquivo(dir.filePath("nada.xml")), platform::EFileError);
    QBuffer buf;
    buf.setData("<x/>\n");
    buf.open(QIODevice::ReadOnly);
    // Loading from a device keeps the line breaks as they are.
    EXPECT_TRUE(l.CarregarArquivo(buf));
    EXPECT_EQ(l.Arquivo, "<x/>\n");
}

TEST(Leitor, ExtraiFormasDeFechamentoEOcorrencias) {
    struct Caso {
        const char* nome;
        QString arquivo;
        QString inicio;
        // Each skipped item drops the text through the next closing tag. In the nested text, one
        // skip leaves a closing tag in front, so item 2 is empty; two skips leave the last group,
        // which is item 3.
        int item;
        // The cut takes L + 3 characters from the start of the closing tag, whatever follows the
        // name. With "a" that is 4 characters, so the prefixed tag ends at its colon.
        QString esperado;
    } casos[] = {
        // the start tag is searched in the text up to one past the first closing tag
        {"fecha com prefixo", "<a:b>1</a:b>", "a", 1, "<a:b>1</a:"},
        {"caixa exata", "<Emit><x>1</x></Emit>", "emit", 1, ""},
        // occurrences counted by closing tags: the inner group closes first
        {"aninhado 1", "<g><g>1</g></g><g>2</g>", "g", 1, "<g><g>1</g>"},
        {"aninhado 2", "<g><g>1</g></g><g>2</g>", "g", 2, ""},
        {"aninhado 3", "<g><g>1</g></g><g>2</g>", "g", 3, "<g>2</g>"},
        // without closing tags each skipped occurrence drops L + 2 characters
        {"sem fechamento", "<ab><ab>x", "ab", 2, "<ab>"},
        {"depois do fim", "<ab></ab>", "ab", 3, ""},
    };
    for (const auto& c : casos) {
        TLeitor l;
        l.Arquivo = c.arquivo;
        // The case of the name counts here, so "emit" does not find "Emit", while rCampo ignores
        // case.
        EXPECT_EQ(l.rExtrai(1, c.inicio, QString(), c.item), c.esperado) << c.nome;
        EXPECT_EQ(l.Grupo, c.esperado) << c.nome;
    }
}

TEST(Leitor, NivelAntigoServeAoNivelSeguinte) {
    TLeitor l;
    l.Arquivo = "<a><b><c>1</c></b><d>2</d></a>";
    EXPECT_EQ(l.rExtrai(1, "a"), l.Arquivo);
    EXPECT_EQ(l.rExtrai(2, "b"), "<b><c>1</c></b>");
    EXPECT_EQ(l.rExtrai(2, "x"), "");
    // level 2 still holds "b": level 3 is searched in it, not in "a"
    EXPECT_EQ(l.rExtrai(3, "d"), "");
    EXPECT_EQ(l.rExtrai(3, "c"), "<c>1</c>");
    EXPECT_EQ(l.rCampo(tcInt, "c").AsInteger(), 1);
    // a new whole text replaces level 0 only
    l.Arquivo = "<z><c>9</c></z>";
    // Level 2 still holds the group of the old text, so a new document must be cut again from
    // level 1 down.
    EXPECT_EQ(l.rExtrai(3, "c"), "<c>1</c>");
    EXPECT_EQ(l.rExtrai(1, "c"), "<c>9</c>");
    EXPECT_EQ(l.rCampo(tcInt, "c").AsInteger(), 9);
}

TEST(Leitor, CamposDeUmGrupo) {
    struct Caso {
        const char* nome;
        QString grupo;
        QString tag;
        // The search does not go past this tag. If it is absent or comes after the field, it
        // changes nothing.
        QString parada;
        QString esperado;
    } casos[] = {
        {"maior antes do menor", "<g><vICMSST>5</vICMSST><vICMS>7</vICMS></g>", "vICMS", "", "7"},
        {"menor nao acha o maior", "<g><vICMS>7</vICMS></g>", "vICMSST", "", ""},
        {"primeira ocorrencia", "<g><x>1</x><x>2</x></g>", "x", "", "1"},
        {"sem fechamento", "<g><x>1</g>", "x", "", ""},
        {"sem abertura", "<g>1</x></g>", "x", "", "1"},
        {"brancos e quebras", "<g><x>\r\n 5 \t</x></g>", "x", "", "5"},
        {"caixa mista", "<g><CnPj>12</CNPJ></g>", "cnpj", "", "12"},
        {"parada depois", "<g><x>1</x><y>2</y></g>", "x", "y", "1"},
        {"parada ausente", "<g><x>1</x></g>", "x", "y", "1"},
        {"dentro de subgrupo", "<g><s><x>3</x></s><x>4</x></g>", "x", "", "3"},
        {"entidade", "<g><x>a &lt; b</x></g>", "x", "", "a < b"},
    };
    // A field without its closing tag reads as empty, but one without its opening tag still gives
    // the text before the closing tag. A field inside a subgroup is found too: "x" gives "3", not
    // the later "4", so a caller that wants one level must cut it first.
    for (const auto& c : casos) {
        TLeitor l = comGrupo(c.grupo);
        EXPECT_EQ(l.rCampo(tcStr, c.tag, c.parada).AsString(), c.esperado) << c.nome;
    }
}

TEST(Leitor, ValoresEmDecimosDeMilesimo) {
    // The decimal rounded to the nearest ten-thousandth, ties to even, as the
    // floating-point number that the text names.
    struct Caso {
        // Read as tcDe2, which does not round to two decimals: "0,0001" keeps its single
        // ten-thousandth. In "1.2.3" the last point is the decimal one, which gives 12.3.
        QString conteudo;
        std::int64_t esperado;
    } casos[] = {
        {"9.98", 99800},
        {"0,0001", 1},
        {"-3.25", -32500},
        {"1.234,5678", 12345678},
        {"9.99999", 100000},
        {"1.00005", 10001}, // held as 1.000050000000000105...
        {"2.00015", 20002}, // held as 2.000150000000000094...
        {"123456789012.34", 1234567890123400},
        {"99999999999.9999", 999999999999999},
        {"0010.50", 105000},
        {"", 0},
        {"abc", 0},
        {"1.2.3", 123000},
        {"+7", 70000},
    };
    for (const auto& c : casos) {
        TLeitor l = comGrupo("<v>" + c.conteudo + "</v>");
        EXPECT_EQ(l.rCampo(tcDe2, "v").AsCurrency(), platform::Currency::fromRaw(c.esperado))
            << c.conteudo.toStdString();
    }
}

TEST(Leitor, GrupoETextoTrocadosPorFora) {
    TLeitor l;
    l.Arquivo = "<a><x>1</x></a>";
    EXPECT_EQ(l.rExtrai(1, "a"), "<a><x>1</x></a>");
    EXPECT_EQ(l.rCampo(tcInt, "x").AsInteger(), 1);
    // Grupo set by its user is what the fields are read from
    l.Grupo = "<b><x>2</x></b>";
    EXPECT_EQ(l.rCampo(tcInt, "x").AsInteger(), 2);
    // Changes the text in place with its length unchanged; the next read must still see the new
    // digit.
    l.Grupo.replace(QLatin1Char('2'), QLatin1Char('3'));
    EXPECT_EQ(l.rCampo(tcInt, "x").AsInteger(), 3);
    l.GroupStore();
    l.Grupo = l.Arquivo;
    EXPECT_EQ(l.rCampo(tcInt, "x").AsInteger(), 1);
    l.GroupRestore();
    EXPECT_EQ(l.rCampo(tcInt, "x").AsInteger(), 3);
    // a whole text changed in place is searched as it is now
    l.Arquivo[6] = QLatin1Char('7');
    EXPECT_EQ(l.rExtrai(1, "a"), "<a><x>7</x></a>");
    EXPECT_EQ(l.rCampo(tcInt, "x").AsInteger(), 7);
}

// Covers named and numeric references, CDATA sections and references that are incomplete or
// unknown, which come back as written.
TEST(Leitor, ValorCortadoEDecodificadoUmaVez) {
    // A text that keeps its references: each value is decoded once, and what
    // a reference becomes is read as text, never as another reference.
    struct Caso {
        const char* escrito;
        const char* lido;
    } casos[] = {
        {"A &amp; B", "A & B"},
        {"&amp;lt;/det&amp;gt;", "&lt;/det&gt;"},
        {"&lt;/det&gt;", "</det>"},
        {"&amp;amp;", "&amp;"},
        {"&#38;lt;", "&lt;"},
        {"&amp;#233;", "&#233;"},
        {"&amp;#x41;", "&#x41;"},
        {"&#x26;lt;", "&lt;"},
        {"&lt;![CDATA[x]]&gt;", "<![CDATA[x]]>"},
        {"&aacute;gua &#233; &#x41;&#x42; &quot;s&apos;", "\u00e1gua \u00e9 AB \"s'"},
        // a CDATA section is its text as written; outside it, decoded once
        {"<![CDATA[a&amp;lt;b]]>", "a&amp;lt;b"},
        {"<![CDATA[A &amp; B]]>", "A &amp; B"},
        {"<![CDATA[&#x41;&#233;&lt;]]>", "&#x41;&#233;&lt;"},
        {"A &amp; <![CDATA[B &amp; C]]> &lt;D&gt; &#x45;", "A & B &amp; C <D> E"},
        {"<![CDATA[&amp;]]>&amp;lt;<![CDATA[&lt;]]>&#x41;", "&amp;&lt;&lt;A"},
        {"&amp;<![CDATA[a &amp; b", "&a &amp; b"},
        // a reference that does not end is text as written, also when a ";" comes later
        {"&#x41 &#65 &amp", "&#x41 &#65 &amp"},
        {"&#x41 e &#x42;", "&#x41 e B"},
        {"&#65 e &#66;", "&#65 e B"},
        {"&amp e &amp;", "&amp e &"},
        {"&#x4G; &#x; &#x41;", "&#x4G; &#x; A"},
        {"&#10;x &#X41; &nada;", "&#10;x &#X41; &nada;"},
        {"  &#32;y&#32;  ", "y"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrito);
        const QString escrito = QString::fromUtf8(c.escrito);
        TLeitor l;
        // Set before the text is searched; it tells the reader that the values in Arquivo still
        // hold their references.
        l.DecodificarValores = true;
        // The same text goes into an element and an attribute, which must read alike. No case may
        // hold a bare double quote, as it would end the attribute.
        l.Arquivo = "<g><t>" + escrito + "</t><a v=\"" + escrito + "\"/></g>";
        ASSERT_TRUE(l.Extrai(1, u"g"));
        // Blanks are trimmed after decoding as well: in the last case those written as references
        // around "y" go too.
        EXPECT_EQ(l.rCampo(tcStr, QLatin1String("t")).AsString(), QString::fromUtf8(c.lido));
        EXPECT_EQ(l.rAtributo("v="), QString::fromUtf8(c.lido));
    }
    // the other types read the value with its entities decoded once
    TLeitor l;
    l.DecodificarValores = true;
    l.Arquivo = "<g><n>&#49;2</n><e>&amp;lt;b&amp;gt;</e></g>";
    ASSERT_TRUE(l.Extrai(1, u"g"));
    // The reference is decoded before tcInt picks out the digits; otherwise its own digits would
    // give 492.
    EXPECT_EQ(l.rCampo(tcInt, QLatin1String("n")).AsInteger(), 12);
    // With DecodificarValores set, tcEsp decodes once too; without it, as in CampoSemCaixaEFormas,
    // it returns the text as written.
    EXPECT_EQ(l.rCampo(tcEsp, QLatin1String("e")).AsString(), "&lt;b&gt;");
}
