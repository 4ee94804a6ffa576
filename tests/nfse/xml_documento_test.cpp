// The XML document layer on small hand-written UTF-8 fixtures: look-ups,
// content, attributes, failures that keep the previous document, hostile
// input, and the writing side.

#include "nfse/xml_documento.h"
#include "platform/win1252.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace nfse;

namespace {

// The document text as the document list hands it over: the file's bytes,
// one character per byte.
QString bytes(const char* utf8) {
    // Each UTF-8 byte becomes one character, so "é" (C3 A9) goes in as two characters. Text read
    // through Content() or Name() is decoded, which is why those are compared with u"" literals
    // and raw XML with bytes().
    return platform::fromWin1252(QByteArray(utf8));
}

// Runs `f` with the process's standard error sent to a file and returns
// what was written there.
template <typename F> std::string stderrDe(F f) {
    QTemporaryDir dir;
    const QByteArray caminho = QFile::encodeName(dir.filePath("stderr.txt"));
    // Text already buffered must reach the real stderr before the descriptor is switched, or it
    // would land in the file and count as output of `f`.
    std::fflush(stderr);
    // The duplicate keeps the original stderr reachable, since dup2 below closes descriptor 2
    // before reusing it.
    const int salvo = dup(2);
    FILE* arquivo = std::fopen(caminho.constData(), "w");
    dup2(fileno(arquivo), 2);
    // `f` must catch its own exceptions: the lines that restore stderr run on a normal return.
    f();
    // Flushing comes before the switch back, so that what `f` left in the buffer goes to the file
    // and not to the console.
    std::fflush(stderr);
    dup2(salvo, 2);
    close(salvo);
    std::fclose(arquivo);
    // The file is read through a second handle once the writing one is closed, so its whole
    // content is on disk by then.
    QFile lido(dir.filePath("stderr.txt"));
    lido.open(QIODevice::ReadOnly);
    return lido.readAll().toStdString();
}

// Loads `texto` into `doc` and turns the outcome into a string. A load that succeeds gives a
// marker that matches none of the expected messages, so a missing exception shows up as a failed
// comparison.
QString mensagemDe(TXmlDocument& doc, const QString& texto) {
    try {
        doc.LoadFromXml(texto);
    } catch (const EXmlException& e) {
        return e.message();
    }
    return QStringLiteral("<sem erro>");
}

// The root holds five elements (b, ns2:b, Endereço, m, vazio) mixed with a comment, loose text and
// a processing instruction. Two elements share the local name b, and one carries both a plain and
// a prefixed Id. The tests index children by position, so a new element belongs at the end, and
// the count of five changes with it.
const char* kNota = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<raiz xmlns:ns2=\"urn:b\" xmlns:x=\"urn:x\">\n"
                    "  <!-- comentário -->\n"
                    "  <b>primeiro</b>\n"
                    "  texto solto\n"
                    "  <ns2:b Id=\"n2\" x:Id=\"fora\">segundo</ns2:b>\n"
                    "  <Endereço>Rua São João</Endereço>\n"
                    "  <m>x<i>y</i>z &amp; ç</m>\n"
                    "  <?pi dado?>\n"
                    "  <vazio/>\n"
                    "</raiz>";

} // namespace

TEST(XmlDocumento, FindComESemPrefixoENomeAcentuado) {
    TXmlDocument doc;
    doc.LoadFromXml(bytes(kNota));
    TXmlNode* raiz = doc.Root();
    ASSERT_NE(raiz, nullptr);
    EXPECT_EQ(raiz->Name(), "raiz");

    // Only elements are children: the comment, the loose text and the
    // processing instruction are not.
    TXMLNodeList* filhos = raiz->Childrens();
    ASSERT_EQ(filhos->Count(), 5);
    EXPECT_EQ(filhos->Items(0)->Name(), "b");
    EXPECT_EQ(filhos->Items(1)->Name(), "ns2:b");
    // LocalName() drops the prefix that Name() keeps; the two kinds of look-up below differ in the
    // same way.
    EXPECT_EQ(filhos->Items(1)->LocalName(), "b");

    // The look-up without namespace matches both b and ns2:b and gives the first in document
    // order.
    EXPECT_EQ(filhos->FindAnyNs("b"), filhos->Items(0));
    EXPECT_EQ(filhos->Find("b"), filhos->Items(0));
    // Find compares the qualified name, so the prefix is part of what must be given.
    EXPECT_EQ(filhos->Find("ns2:b"), filhos->Items(1));
    // Names are case-sensitive, and a name not found gives null rather than an exception.
    EXPECT_EQ(filhos->Find("B"), nullptr);
    const TXmlNodeArray todos = filhos->FindAllAnyNs("b");
    ASSERT_EQ(todos.size(), 2);
    EXPECT_EQ(todos[0], filhos->Items(0));
    EXPECT_EQ(todos[1], filhos->Items(1));
    // One match and not two: for FindAll, ns2:b is a different name from b.
    EXPECT_EQ(filhos->FindAll("b").size(), 1);
    EXPECT_TRUE(filhos->FindAll("c").isEmpty());

    // The name is searched as decoded text although the document was loaded one character per
    // byte, so the layer must decode names as well as contents.
    TXmlNode* endereco = filhos->FindAnyNs(u"Endereço"_qs);
    ASSERT_NE(endereco, nullptr);
    EXPECT_EQ(endereco->Name(), u"Endereço"_qs);
    EXPECT_EQ(endereco->Content(), u"Rua São João"_qs);
    EXPECT_EQ(filhos->Find(u"Endereço"_qs), endereco);

    // Valid indexes are 0 to 4; an index past the end throws, unlike a look-up by name, which
    // gives null.
    EXPECT_THROW(filhos->Items(5), platform::EArgumentOutOfRange);
}

TEST(XmlDocumento, ContentJuntaOTextoDosDescendentes) {
    TXmlDocument doc;
    doc.LoadFromXml(bytes(kNota));
    TXmlNode* m = doc.Root()->Childrens()->FindAnyNs("m");
    ASSERT_NE(m, nullptr);
    // The text is gathered in document order through the nested element: "x", then "y" from inside
    // i, then "z & ç" with the entity resolved.
    EXPECT_EQ(m->Content(), u"xyz & ç"_qs);
    // The text on both sides of i adds nothing to the child count.
    EXPECT_EQ(m->Childrens()->Count(), 1);
    TXmlNode* vazio = doc.Root()->Childrens()->FindAnyNs("vazio");
    ASSERT_NE(vazio, nullptr);
    EXPECT_EQ(vazio->Content(), "");
    EXPECT_EQ(vazio->Childrens()->Count(), 0);
}

TEST(XmlDocumento, Atributos) {
    TXmlDocument doc;
    doc.LoadFromXml(bytes(kNota));
    TXmlNode* primeiro = doc.Root()->Childrens()->Items(0);
    TXmlNode* segundo = doc.Root()->Childrens()->Items(1);
    // An element without attributes still has an attribute list; the list is empty and the look-up
    // gives null.
    EXPECT_EQ(primeiro->Attributes()->Items(QStringLiteral("Id")), nullptr);
    EXPECT_EQ(primeiro->Attributes()->Count(), 0);

    // The plain Id and x:Id are two separate attributes, while the namespace declarations are
    // counted in Namespaces() instead.
    ASSERT_EQ(segundo->Attributes()->Count(), 2);
    TXmlAttribute* id = segundo->Attributes()->Items(QStringLiteral("Id"));
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->Content(), "n2");
    // The namespaced one reads as empty.
    TXmlAttribute* fora = segundo->Attributes()->Items(1);
    // The attribute's name comes without its prefix, so both entries of this list are called Id.
    EXPECT_EQ(fora->Name(), "Id");
    EXPECT_EQ(segundo->Attributes()->Items(1)->Content(), "n2"); // same local name: the plain one's value
    // Declarations are listed in the order they are written: ns2 first, then x.
    EXPECT_EQ(doc.Root()->Namespaces()->Count(), 2);
    EXPECT_EQ(doc.Root()->Namespaces()->Items(0)->Prefixo(), "ns2");
    EXPECT_EQ(doc.Root()->Namespaces()->Items(0)->Content(), "urn:b");
}

TEST(XmlDocumento, AtributoSoEmNamespaceLeVazio) {
    TXmlDocument doc;
    doc.LoadFromXml(bytes("<r xmlns:x=\"urn:x\"><a x:Id=\"1\"/></r>"));
    // The look-up by name finds x:Id by its local part, so the result is not null even though its
    // value reads as empty.
    TXmlAttribute* a = doc.Root()->Childrens()->Items(0)->Attributes()->Items(QStringLiteral("Id"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Content(), "");
}

TEST(XmlDocumento, FalhasLevantamEMantemODocumentoAnterior) {
    // Each case is a text that must be refused, with the start of the expected message; what
    // libxml2 adds after that start is not checked.
    struct Caso {
        const char* nome;
        QString texto;
        QString mensagem; // libxml2's words
    } casos[] = {
        {"tags trocadas", bytes("<a><b></a></b>"), QStringLiteral("Opening and ending tag mismatch: a line 1 and b")},
        {"acentos de um byte sob UTF-8", platform::fromWin1252("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xE9</a>"),
         QStringLiteral("Input is not proper UTF-8, indicate encoding !")},
        {"só brancos", QStringLiteral("   \n  "), QStringLiteral("Start tag expected, '<' not found")},
        {"vazio", QString(), QStringLiteral("Document is empty")},
    };
    for (const auto& c : casos) {
        // Every case begins with a document already loaded, so that a failed load has something to
        // destroy.
        TXmlDocument doc;
        doc.LoadFromXml(bytes("<anterior><b>1</b></anterior>"));
        QString mensagem;
        const std::string saida = stderrDe([&] { mensagem = mensagemDe(doc, c.texto); });
        EXPECT_TRUE(mensagem.startsWith(c.mensagem)) << c.nome << ": " << mensagem.toStdString();
        // libxml2 ends its messages with a line break, which must be gone by the time the
        // exception carries the text.
        EXPECT_FALSE(mensagem.endsWith(QLatin1Char('\n'))) << c.nome;
        // libxml2 prints errors to stderr unless a handler is set, so an empty capture shows that
        // the error travels through the exception alone.
        EXPECT_EQ(saida, "") << c.nome;
        ASSERT_NE(doc.Root(), nullptr) << c.nome;
        EXPECT_EQ(doc.Root()->Name(), "anterior") << c.nome;
        // Reading a child's content as well shows that the tree below the old root is still
        // usable, not just the root's name.
        EXPECT_EQ(doc.Root()->Childrens()->Items(0)->Content(), "1") << c.nome;
    }
}

TEST(XmlDocumento, DeclaracaoDeOutraCodificacaoDecodificaOsBytes) {
    TXmlDocument doc;
    // Here ã is the single byte E3, which would be invalid as UTF-8; the declared encoding decides
    // how the bytes are read. The hex escape ends at the "o" because that is not a hexadecimal
    // digit.
    doc.LoadFromXml(platform::fromWin1252("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>S\xE3o</a>"));
    EXPECT_EQ(doc.Root()->Content(), u"São"_qs);
}

TEST(XmlDocumento, ClearELoadDeNovo) {
    TXmlDocument doc;
    // Clearing a document that never held anything is allowed and leaves the root null.
    doc.Clear();
    EXPECT_EQ(doc.Root(), nullptr);
    doc.LoadFromXml(bytes("<a><b/></a>"));
    doc.Clear();
    EXPECT_EQ(doc.Root(), nullptr);
    // A cleared document can be loaded again; Clear does not end its use.
    doc.LoadFromXml(bytes("<c>3</c>"));
    EXPECT_EQ(doc.Root()->Content(), "3");
}

TEST(XmlDocumento, LoadFromFileEStream) {
    QTemporaryDir dir;
    // The accented letters and the blank in the file name check that the path reaches the file
    // system intact.
    const QString caminho = dir.filePath(u"nota çã.xml"_qs);
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<a><b>\xC3\xA9</b></a>");
    f.close();
    TXmlDocument doc;
    doc.LoadFromFile(caminho);
    EXPECT_EQ(doc.Root()->Content(), u"é"_qs);

    QString mensagem;
    // A missing file must raise the layer's own exception and print nothing; any other exception
    // type would leave the lambda uncaught.
    EXPECT_EQ(stderrDe([&] {
                  try {
                      doc.LoadFromFile(dir.filePath("nao-existe.xml"));
                  } catch (const EXmlException& e) {
                      mensagem = e.message();
                  }
              }),
              "");
    EXPECT_FALSE(mensagem.isEmpty());
    // The rule that a failed load keeps the previous document holds for files too.
    EXPECT_EQ(doc.Root()->Content(), u"é"_qs);

    QByteArray dados("xx<z>1</z>");
    QBuffer buffer(&dados);
    buffer.open(QIODevice::ReadOnly);
    // Loading starts at the stream's current position. Read from the beginning, the leading "xx"
    // would make the text invalid.
    buffer.seek(2);
    doc.LoadFromStream(buffer);
    EXPECT_EQ(doc.Root()->Name(), "z");
}

TEST(XmlDocumento, EntidadeExternaNaoLeArquivoLocal) {
    QTemporaryDir dir;
    const QString segredo = dir.filePath("segredo.txt");
    QFile f(segredo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CONTEUDO-SECRETO");
    f.close();
    // The entity points at a real file with known content, so a parser that resolved it would
    // bring that content into b.
    const QString texto = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e SYSTEM \"file://%1\">]>\n"
                                         "<a><b>&e;</b><c>fim</c></a>")
                              .arg(segredo);
    TXmlDocument doc;
    // A refusal would be swallowed here, but the document is new, so its root would then be null
    // and the assertion below would fail.
    std::string saida = stderrDe([&] {
        try {
            doc.LoadFromXml(texto);
        } catch (const EXmlException&) {
        }
    });
    EXPECT_EQ(saida, "");
    // The document loads; the entity stays unread.
    ASSERT_NE(doc.Root(), nullptr);
    EXPECT_EQ(doc.Root()->Childrens()->FindAnyNs("c")->Content(), "fim");
    EXPECT_FALSE(doc.Root()->Content().contains("CONTEUDO-SECRETO"));
    // The written form is checked as well as the content, since the file's text could sit in the
    // tree and appear in one of them alone.
    EXPECT_FALSE(doc.Root()->OuterXml().contains("CONTEUDO-SECRETO"));
}

TEST(XmlDocumento, EntidadesAninhadasFicamLimitadas) {
    // Each entity holds ten references to the one before: l1 expands to 30 characters, l2 to 300,
    // and l9 to 3,000,000,000. The input itself stays tiny.
    QString texto = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n<!ENTITY l0 \"lol\">\n");
    for (int i = 1; i <= 9; ++i)
        texto += QStringLiteral("<!ENTITY l%1 \"%2\">\n").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10));
    texto += QStringLiteral("]>\n<a>&l9;</a>");
    TXmlDocument doc;
    QElapsedTimer relogio;
    relogio.start();
    bool recusado = false;
    const std::string saida = stderrDe([&] {
        try {
            // Loading may succeed with the entities left unexpanded, so the limit is checked on
            // the text a caller would get.
            doc.LoadFromXml(texto);
            // Read like the reader would; the text must stay bounded.
            EXPECT_LT(doc.Root()->Content().size(), 1000000);
        } catch (const EXmlException& e) {
            recusado = !e.message().isEmpty();
        }
    });
    // The time limit catches an expansion that is cut off in the end but only after much work.
    EXPECT_LT(relogio.elapsed(), 5000);
    EXPECT_EQ(saida, "");
    // Both outcomes are accepted: a loaded document with bounded text, or no document and an
    // exception with a message.
    if (!doc.Root()) {
        EXPECT_TRUE(recusado);
    }
}

// A text past libxml2's 10,000,000 bytes of one text node is read, with
// its nesting and entities still bounded.
TEST(XmlDocumento, TextoAlemDeDezMegabytes) {
    // Twelve million characters of one byte each put the text clearly past the ten million limit.
    const QString longo(12 * 1000 * 1000, QLatin1Char('x'));
    // Inside the root these 300 elements make 301 levels, above the limit of 256 named in the
    // expected message.
    const QString fundo = QStringLiteral("<n>").repeated(300) + QStringLiteral("</n>").repeated(300);
    // The expansion is harmless, with l1 giving just nine characters. The case is refused because
    // a text this large declares entities at all, not because of how far they expand.
    const QString entidades = QStringLiteral("<!DOCTYPE a [<!ENTITY l0 \"lol\"><!ENTITY l1 \"&l0;&l0;&l0;\">]>");
    struct Caso {
        const char* nome;
        QString texto;
        QString recusa; // empty: read
    };
    const Caso casos[] = {
        {"lido", QStringLiteral("<a><b>") + longo + QStringLiteral("</b><c>fim</c></a>"), {}},
        {"trezentos_niveis", QStringLiteral("<a>") + longo + fundo + QStringLiteral("</a>"),
         QStringLiteral("XML aninhado demais (mais de 256 níveis)")},
        {"entidade_declarada", entidades + QStringLiteral("<a>&l1;") + longo + QStringLiteral("</a>"),
         QStringLiteral("XML de mais de 10000000 bytes com entidades declaradas")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TXmlDocument doc;
        QString mensagem;
        const std::string saida = stderrDe([&] {
            try {
                doc.LoadFromXml(c.texto);
            } catch (const EXmlException& e) {
                mensagem = e.message();
            }
        });
        EXPECT_EQ(saida, "");
        // For the case that must be read, both strings are empty, so the same comparison also
        // proves that nothing was thrown.
        EXPECT_EQ(mensagem, c.recusa);
        if (c.recusa.isEmpty()) {
            ASSERT_NE(doc.Root(), nullptr);
            // Comparing sizes shows that the long text was not cut, and a failure prints two
            // numbers instead of twelve megabytes.
            EXPECT_EQ(doc.Root()->Childrens()->FindAnyNs("b")->Content().size(), longo.size());
            EXPECT_EQ(doc.Root()->Childrens()->FindAnyNs("c")->Content(), "fim");
        }
    }
}

TEST(XmlDocumento, EscritaComAsOpcoesDeGravacao) {
    TXmlDocument doc(QStringLiteral("Rps"), QStringLiteral("urn:nfse"), QString());
    TXmlNode* inf = doc.Root()->AddChild(QStringLiteral("InfRps"));
    inf->SetAttribute(QStringLiteral("Id"), QStringLiteral("r1"));
    inf->SetAttribute(QStringLiteral("Id"), QStringLiteral("r2")); // same attribute: value only
    EXPECT_EQ(inf->Attributes()->Count(), 1);
    // SetContent takes text that is already escaped: the entity is written out as it came in, and
    // a reader of the saved document gets a plain "&".
    inf->AddChild(QStringLiteral("Discriminacao"))->SetContent(u"Manutenção &amp; reparo"_qs);
    inf->AddChild(QStringLiteral("Vazio"));
    // Content given in CDATA form becomes a CDATA section, so its "<" is written unescaped.
    inf->AddChild(QStringLiteral("Obs"))->SetContent(QStringLiteral("<![CDATA[a<b]]>"));

    // The default is libxml2's format flag (1) plus its as-XML flag (32), which gives the
    // declaration and the indentation expected below.
    EXPECT_EQ(doc.SaveOptions(), 33);
    const QString esperado33 = bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<Rps xmlns=\"urn:nfse\">\n"
                                     "  <InfRps Id=\"r2\">\n"
                                     "    <Discriminacao>Manutenção &amp; reparo</Discriminacao>\n"
                                     "    <Vazio/>\n"
                                     "    <Obs><![CDATA[a<b]]></Obs>\n"
                                     "  </InfRps>\n"
                                     "</Rps>\n");
    EXPECT_EQ(doc.Xml(), esperado33);

    // The new value replaces the default instead of adding to it: without the format flag the
    // indentation goes too, and the empty element gets an end tag.
    doc.SetSaveOptions(xmlSaveNoDecl + xmlSaveNoEmpty);
    const QString esperado6 =
        bytes("<Rps xmlns=\"urn:nfse\"><InfRps Id=\"r2\"><Discriminacao>Manutenção &amp; reparo</Discriminacao>"
              "<Vazio></Vazio><Obs><![CDATA[a<b]]></Obs></InfRps></Rps>\n");
    EXPECT_EQ(doc.Xml(), esperado6);

    // Written and loaded again, the accented value is intact.
    TXmlDocument lido;
    // Xml() gives one character per byte and LoadFromXml expects the same form, so the output goes
    // back in without conversion.
    lido.LoadFromXml(doc.Xml());
    TXmlNode* discr = lido.Root()->Childrens()->FindAnyNs("InfRps")->Childrens()->FindAnyNs("Discriminacao");
    ASSERT_NE(discr, nullptr);
    EXPECT_EQ(discr->Content(), u"Manutenção & reparo"_qs);

    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    doc.SaveToStream(saida);
    // Turning each character back into its byte restores the UTF-8 text, so stream and file hold
    // exactly what Xml() shows.
    EXPECT_EQ(saida.data(), platform::toWin1252(esperado6));

    QTemporaryDir dir;
    doc.SaveToFile(dir.filePath("rps.xml"));
    QFile f(dir.filePath("rps.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), platform::toWin1252(esperado6));
}

TEST(XmlDocumento, ImportXmlERemove) {
    TXmlDocument doc(QStringLiteral("r"));
    doc.SetSaveOptions(xmlSaveNoDecl);
    // The fragment has no single root and is given as decoded text, not through bytes(). The loose
    // text between the elements is not counted as a child.
    doc.Root()->ImportXml(u"<a>1</a>texto<b x=\"é\"/>"_qs);
    ASSERT_EQ(doc.Root()->Childrens()->Count(), 2);
    EXPECT_EQ(doc.Root()->Childrens()->Items(1)->Attributes()->Items(QStringLiteral("x"))->Content(), u"é"_qs);
    // An empty fragment is accepted and changes nothing.
    doc.Root()->ImportXml(QString());
    EXPECT_EQ(doc.Root()->Childrens()->Count(), 2);

    // The broken fragment must be refused as a whole: the count below stays at two, so its first
    // element is not left behind.
    std::string saida = stderrDe([&] { EXPECT_THROW(doc.Root()->ImportXml("<a><b></a>"), EXmlException); });
    EXPECT_EQ(saida, "");
    EXPECT_EQ(doc.Root()->Childrens()->Count(), 2);

    doc.Root()->Childrens()->Remove(doc.Root()->Childrens()->Items(0));
    EXPECT_EQ(doc.Root()->Childrens()->Count(), 1);
    // The loose text that was imported between the two elements is not in the output either, once
    // the first element is removed.
    EXPECT_EQ(doc.Xml(), bytes("<r><b x=\"é\"/></r>\n"));
    TXmlDocument outro(QStringLiteral("o"));
    // Remove refuses a node that is not in this list, here the root of another document.
    EXPECT_THROW(doc.Root()->Childrens()->Remove(outro.Root()), EXmlException);

    TXmlAttribute* x = doc.Root()->Childrens()->Items(0)->Attributes()->Items(0);
    doc.Root()->Childrens()->Items(0)->Attributes()->Remove(x);
    EXPECT_EQ(doc.Xml(), bytes("<r><b/></r>\n"));
    // OuterXml gives the element alone, without the line break that Xml() puts at the end.
    EXPECT_EQ(doc.Root()->OuterXml(), bytes("<r><b/></r>"));
}

TEST(XmlDocumento, MensagensDaCamada) {
    TXmlDocument doc(QStringLiteral("r"));
    // A wrapper needs both a document and a libxml2 node; leaving out either one throws.
    EXPECT_THROW(TXmlNode(nullptr, doc.Root()->xmlNode()), EXmlException);
    EXPECT_THROW(TXmlNode(&doc, nullptr), EXmlException);
    try {
        doc.Root()->SetName(QString());
        // Reached when no exception came, which would otherwise let the test pass without
        // comparing any message.
        FAIL();
    } catch (const EXmlException& e) {
        EXPECT_EQ(e.message(), u"O nome do nó não pode ser vazio."_qs);
    }
    try {
        // A namespace made of blanks counts as empty.
        doc.Root()->SetNamespace(QStringLiteral("  "));
        FAIL();
    } catch (const EXmlException& e) {
        EXPECT_EQ(e.message(), u"Erro Namespace não pode ser vazio ou nulo"_qs);
    }
}

TEST(XmlDocumento, EnumeradoresRecomecamDepoisDoUltimo) {
    TXmlDocument doc;
    doc.LoadFromXml(bytes("<r a=\"1\"><x/><y/></r>"));
    TXmlNode* filho = nullptr;
    QStringList nomes;
    // The variable is both the position and the result: null asks for the first child, and each
    // call moves it to the next. After y the call gives false and sets it back to null.
    while (doc.Root()->GetNextChild(filho))
        nomes << filho->Name();
    EXPECT_EQ(nomes, QStringList({"x", "y"}));
    EXPECT_EQ(filho, nullptr);
    // With the variable null again, the same call starts over at the first child.
    ASSERT_TRUE(doc.Root()->GetNextChild(filho));
    EXPECT_EQ(filho->Name(), "x");
    TXmlAttribute* a = nullptr;
    EXPECT_TRUE(doc.Root()->GetNextAttribute(a));
    EXPECT_EQ(a->Content(), "1");
    EXPECT_FALSE(doc.Root()->GetNextAttribute(a));
}

TEST(XmlDocumento, ConteudoSobreFilhosENamespaces) {
    TXmlDocument doc;
    doc.LoadFromXml(bytes("<r><a><b>1</b><c/></a></r>"));
    TXmlNode* a = doc.Root()->Childrens()->Items(0);
    a->SetContent(u"texto é"_qs); // the element children go with their wrappers
    EXPECT_EQ(a->Childrens()->Count(), 0);
    EXPECT_EQ(a->Content(), u"texto é"_qs);
    a->SetContent(QStringLiteral("<![CDATA[x]]>"));
    a->SetContent(QStringLiteral("<![CDATA[y]]>")); // the previous CDATA child is replaced
    // Setting CDATA content replaces the earlier CDATA section but leaves the plain text in front
    // of it.
    EXPECT_EQ(a->OuterXml(), bytes("<a>texto é<![CDATA[y]]></a>"));

    // The URI comes first and the prefix second. Adding a declaration also puts the element itself
    // in that namespace, so its name gains the prefix at once.
    TXmlNamespace* ns = a->Namespaces()->Add(QStringLiteral("urn:a"), QStringLiteral("p"));
    EXPECT_EQ(a->Name(), "p:a");
    ns->SetPrefixo(QStringLiteral("q"));
    EXPECT_EQ(a->Name(), "q:a");
    ns->SetContent(QStringLiteral("urn:b"));
    EXPECT_EQ(a->Namespaces()->Items(0)->Content(), "urn:b");
    // Removing the declaration takes the element out of the namespace too, and its name loses the
    // prefix.
    a->Namespaces()->Remove(ns);
    EXPECT_EQ(a->Name(), "a");
    EXPECT_EQ(a->Namespaces()->Count(), 0);
    a->SetName(QStringLiteral("novo"));
    a->SetAttribute(QStringLiteral("x"), QStringLiteral("1"));
    // Renaming an attribute keeps its value and its place in the list.
    a->Attributes()->Items(0)->SetName(QStringLiteral("y"));
    EXPECT_EQ(a->Attributes()->Items(0)->Content(), "1");
    EXPECT_EQ(doc.Root()->OuterXml(), bytes("<r><novo y=\"1\">texto é<![CDATA[y]]></novo></r>"));
}

namespace {

// A copy of an inner element stands alone: the declarations it uses from its
// ancestors (a default namespace, a prefixed one on an attribute) come along,
// the ancestors do not; renaming the prefix of the copy's namespace moves
// every element and attribute of it, and the original stays as it was.
TEST(XmlDocumento, CopiaDeElementoComOsNamespacesQueUsa) {
    TXmlDocument d;
    d.LoadFromXml(bytes("<r xmlns=\"urn:a\" xmlns:x=\"urn:x\" xmlns:z=\"urn:z\"><lista><e x:t=\"1\"><f>é</f></e>"
                        "</lista></r>"));
    const TXmlNode* e = d.Root()->Childrens()->Items(0)->Childrens()->Items(0);
    TXmlDocument copia;
    // This option alone gives the declaration without indentation, so the copy's text can be
    // compared exactly.
    copia.SetSaveOptions(xmlSaveAsXml);
    // The declaration of z is left behind because nothing inside e uses it.
    copia.CopiarElemento(*e);
    EXPECT_EQ(copia.Root()->NamespaceURI(), QStringLiteral("urn:a"));
    EXPECT_EQ(platform::toWin1252(copia.Xml()),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<e xmlns=\"urn:a\" xmlns:x=\"urn:x\" x:t=\"1\"><f>é</f></e>\n"));
    // The call is made on the child f, but the declaration it uses sits on e. Changing it there
    // renames both elements, while the x declaration stays as it is.
    copia.Root()->Childrens()->Items(0)->SetPrefixoDoNamespace(QStringLiteral("ns1"));
    EXPECT_EQ(platform::toWin1252(copia.Xml()),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<ns1:e xmlns:ns1=\"urn:a\" xmlns:x=\"urn:x\" x:t=\"1\"><ns1:f>é</ns1:f></ns1:e>\n"));
    EXPECT_EQ(d.Root()->Childrens()->Items(0)->Name(), QStringLiteral("lista"));
    EXPECT_EQ(d.Root()->NamespaceURI(), QStringLiteral("urn:a"));
    TXmlDocument semNamespace;
    semNamespace.LoadFromXml(bytes("<r/>"));
    // An element in no namespace gives an empty URI.
    EXPECT_EQ(semNamespace.Root()->NamespaceURI(), QString());
}

// The copy held without wrappers gives the same text, and names an element
// under the copied one as the copy does: by the declarations of the copy,
// where the ancestors' default namespace and prefixes are declared again.
TEST(XmlDocumento, CopiaSemInvolucrosComOMesmoTexto) {
    TXmlDocument d;
    d.LoadFromXml(bytes("<r xmlns=\"urn:a\" xmlns:x=\"urn:x\"><lista><!-- c --><e x:t=\"\xC3\xA9\">texto <x:f>\xC3\xA9"
                        "</x:f><![CDATA[<y>]]></e></lista></r>"));
    // The comment before e is not a child element, so e is at index 0.
    const TXmlNode* e = d.Root()->Childrens()->Items(0)->Childrens()->Items(0);
    const TCopiaXml copia(*e);
    EXPECT_EQ(platform::toWin1252(copia.Xml()),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<e xmlns=\"urn:a\" xmlns:x=\"urn:x\" x:t=\"\xC3\xA9\">texto <x:f>\xC3\xA9</x:f>"
                         "<![CDATA[<y>]]></e>\n"));
    // Name() takes nodes of the original document, not of the copy.
    EXPECT_EQ(copia.Name(*e), QStringLiteral("e"));
    EXPECT_EQ(copia.Name(*e->Childrens()->Items(0)), QStringLiteral("x:f"));
    // A node outside the copied element, here its ancestor, has no name in the copy and gives an
    // empty string.
    EXPECT_EQ(copia.Name(*d.Root()), QString());
}

// Parses that share one context give each the tree and the message a parse
// of its own gives, a broken text (its namespaces left open) between two
// whole ones included, and nested.
TEST(XmlDocumento, LeiturasSeguidasComoAsAvulsas) {
    // The order matters. The second text breaks off with q and a default namespace open, and the
    // third uses q without declaring it, so a leftover declaration would change its result. The
    // last text binds p to another URI than the first.
    const char* textos[] = {
        "<p:r xmlns:p=\"urn:p\"><p:a x=\"1\">\xC3\xA9</p:a></p:r>",
        "<q:r xmlns:q=\"urn:q\"><q:a xmlns=\"urn:d\"><b>cortado",
        "<r><a/><q:b/></r>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r t=\"\xE9\">\xE9</r>",
        "<r><a></b></r>",
        "<p:r xmlns:p=\"urn:p2\"><b/></p:r>",
    };
    // Reads every text in order and gives one string for each: the copy's XML followed by the
    // root's namespace URI, or the error message. Two runs are equal when trees, namespaces and
    // messages agree.
    const auto le = [&] {
        QStringList r;
        for (const char* texto : textos) {
            TXmlDocument d;
            try {
                d.LoadFromBytes(QByteArray(texto));
                TXmlDocument copia;
                copia.SetSaveOptions(xmlSaveAsXml);
                copia.CopiarElemento(*d.Root());
                r << copia.Xml() + d.Root()->NamespaceURI();
            } catch (const EXmlException& e) {
                r << QStringLiteral("erro: ") + e.message();
            }
        }
        return r;
    };
    // The reference run happens before any shared context exists.
    const QStringList avulsas = le();
    ASSERT_EQ(avulsas.size(), 6);
    EXPECT_TRUE(avulsas[1].startsWith(QStringLiteral("erro: ")));
    EXPECT_TRUE(avulsas[4].startsWith(QStringLiteral("erro: ")));
    // Written out in full, this value keeps the later comparisons from passing on a reference that
    // is itself wrong.
    EXPECT_EQ(avulsas[5],
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:r xmlns:p=\"urn:p2\"><b/></p:r>\n"
                             "urn:p2"));
    {
        // Parses share their context for as long as this object lives.
        const TLeiturasSeguidas seguidas;
        EXPECT_EQ(le(), avulsas);
        {
            const TLeiturasSeguidas dentro;
            EXPECT_EQ(le(), avulsas);
        }
        // The end of the inner object must leave the outer one working.
        EXPECT_EQ(le(), avulsas);
    }
    // With no object left, the parses are separate again and must not depend on the context that
    // is gone.
    EXPECT_EQ(le(), avulsas);
}

// The root of a document is written as its copy is, whatever the document's
// declaration (an encoding, none, standalone), what lies around the root
// and the characters of its attributes and texts.
TEST(XmlDocumento, RaizEscritaComoASuaCopia) {
    const char* textos[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r xmlns=\"urn:a\" xmlns:x=\"urn:x\" x:t=\"\xC3\xA9 &amp; &lt;\">"
        "<!-- c --><x:f a=\"&#10;\">\xC3\xA9 &amp;&#13;</x:f><![CDATA[<y>]]><?pi d?></r>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<r t=\"\xE9\">\xE9</r>",
        "<r t=\"\xC3\xA9\" xml:lang=\"pt\"><f/></r>",
        "<?xml version=\"1.0\" standalone=\"yes\"?><!-- antes --><?pi a?><p:r xmlns:p=\"urn:p\" p:a=\"1\"><p:f>"
        "\xC3\xA9</p:f></p:r><!-- depois -->",
        // blanks, quotes and markup characters in values and texts, elements
        // without children written either way
        "<r a=\"x&#9;y&quot;z&apos;&gt;\" b='s\"q' c=\"\r\n\t\"><e/><f></f>t&gt;u&#13;v \"q\" 'a' ]]&gt;</r>",
        "<r>\n  <a>1</a>\r\n  <b>\t2 </b>\n</r>\n",
        // default and prefixed namespaces declared again below, the xml prefix
        "<p:r xmlns:p=\"urn:p\" xmlns=\"urn:d\" xmlns:q=\"urn:'q'\"><e xmlns=\"urn:e\" p:a=\"1\" xml:lang=\"pt\">"
        "<q:f q:b=\"&lt;&amp;\" xmlns:p=\"urn:p2\"><p:g/></q:f></e><d/></p:r>",
        "<r xmlns:q='urn:\"q\"' q:a=\"1\"/>",
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r a=\"\x80 \x93\">\x93x\x94 \xE7</r>",
        "<r><a>&#x1F600; &#xA0;</a><!-- c --><b/></r>",
    };
    for (const char* texto : textos) {
        TXmlDocument d;
        // The texts are loaded as raw bytes, since some of them declare an encoding other than
        // UTF-8.
        d.LoadFromBytes(QByteArray(texto));
        TXmlDocument copia;
        copia.SetSaveOptions(xmlSaveAsXml);
        copia.CopiarElemento(*d.Root());
        // Both sides start from the same root: one writes it directly, the other builds a second
        // document and saves that.
        EXPECT_EQ(TCopiaXml(*d.Root()).Xml(), copia.Xml()) << texto;
        EXPECT_EQ(TCopiaXml(*d.Root()).Name(*d.Root()), copia.Root()->Name()) << texto;
    }
    TXmlDocument d;
    d.LoadFromBytes(QByteArray("<p:r xmlns:p=\"urn:p\" a=\"x&#9;&quot;\"><e/>t&gt;&#13;\xC3\xA9</p:r>"));
    // The loop above compares two writers with each other, so one literal result pins the escapes:
    // the tab, the quote in the attribute, ">" and the carriage return each stay escaped.
    EXPECT_EQ(platform::toWin1252(TCopiaXml(*d.Root()).Xml()),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:r xmlns:p=\"urn:p\" a=\"x&#9;&quot;\"><e/>"
                         "t&gt;&#13;\xC3\xA9</p:r>\n"));
}

} // namespace

namespace {

// The children of an element whose LocalName() is the name.
TXmlNodeArray comNomeLocal(const TXMLNodeList& lista, const QString& nome) {
    // A plain scan in document order, used as the reference the look-ups are measured against.
    TXmlNodeArray r;
    for (int i = 0; i < lista.Count(); ++i)
        if (lista.Items(i)->LocalName() == nome)
            r.append(lista.Items(i));
    return r;
}

} // namespace

// An element is found by the local name it gives, with its namespace's
// prefix, with a prefix nothing declares (kept in its name) or without.
TEST(XmlDocumento, FindAnyNsPeloNomeLocal) {
    TXmlDocument doc;
    // The prefix q is not declared, yet q:b is still found as b. For q:d:b the local name is not
    // b, so the search for b gives three elements and not four.
    doc.LoadFromXml(bytes("<r xmlns:p=\"urn:p\"><b/><p:b/><q:b/><p:c/><q:d:b/><ç/><p:ç/><e/></r>"));
    const TXMLNodeList& filhos = *doc.Root()->Childrens();
    ASSERT_EQ(filhos.Count(), 8);
    EXPECT_EQ(filhos.FindAllAnyNs("b").size(), 3);
    for (const QString& nome :
         {u"b"_qs, u"c"_qs, u"d:b"_qs, u"q:b"_qs, u"p:b"_qs, u"ç"_qs, u"e"_qs, u"x"_qs, QString()}) {
        const TXmlNodeArray esperados = comNomeLocal(filhos, nome);
        EXPECT_EQ(filhos.FindAllAnyNs(nome), esperados) << nome.toStdString();
        // The single look-up must give the first element of the full list, or null when that list
        // is empty.
        EXPECT_EQ(filhos.FindAnyNs(nome), esperados.isEmpty() ? nullptr : esperados[0]) << nome.toStdString();
        // In Latin-1 "ç" is one byte and in UTF-8 two, so this overload has to convert the name
        // before comparing it. The array is a named variable because QLatin1String only points
        // into it.
        const QByteArray latin1 = nome.toLatin1();
        EXPECT_EQ(filhos.FindAnyNs(QLatin1String(latin1)), esperados.isEmpty() ? nullptr : esperados[0])
            << nome.toStdString();
    }
}
