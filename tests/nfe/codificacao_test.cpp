// How the bytes of a loaded file become text: by its byte-order mark, by its
// declaration, or else as UTF-8 with each byte outside a UTF-8 sequence read
// as Windows-1252; and a file with a document type declaration refused.

#include "nfe/xml_helpers.h"
#include "nfe_fixtures.h"
#include "platform/errors.h"
#include "platform/win1252.h"
#include "testsupport.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace nfe;
using namespace nfetest;

namespace {

const QString kNome = u"Pão de Açúcar Ótica Ltda – Filial"_qs;

// A document whose emitter is `nome`, on the third line of the text that
// follows `declaracao`.
QString texto(const QString& declaracao, const QString& nome = kNome) {
    return declaracao + QStringLiteral("\n<NFe><infNFe versao=\"4.00\" Id=\"NFe1\">\n<emit><xNome>%1</xNome></emit>"
                                       "</infNFe></NFe>")
                            .arg(nome);
}

QByteArray utf16(const QString& t, QStringEncoder::Encoding codificacao) {
    QStringEncoder e(codificacao, QStringEncoder::Flag::WriteBom);
    return e(t);
}

// What the load keeps of the document: the UTF-8 declaration, then the text
// after the file's own declaration in UTF-8.
// The document's own element behind the UTF-8 declaration.
QByteArray guardado(const QString& nome = kNome) {
    return CUTF8DeclaracaoXML.toLatin1() + texto(QString(), nome).toUtf8().trimmed();
}

const QString kDeclUtf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

TEST(Codificacao, CadaArquivoDaOTextoQueTraz) {
    struct Caso {
        const char* nome;
        QByteArray arquivo;
        qsizetype foraDoUtf8 = 0; // bytes read as Windows-1252
        QString declarada = {};
        QString xNome = kNome;
    };
    // "–" (U+2013) is 0x96 in Windows-1252 and E2 80 93 in UTF-8
    QByteArray umByte = texto(kDeclUtf8).toUtf8();
    umByte.replace("\xE2\x80\x93", "\x96");
    const Caso casos[] = {
        {"utf8", texto(kDeclUtf8).toUtf8()},
        {"utf8_sem_declaracao", texto(QString()).toUtf8()},
        {"win1252_sem_declaracao", platform::toWin1252(texto(QString())), 5},
        {"win1252_declarado_utf8", platform::toWin1252(texto(kDeclUtf8)), 5, QStringLiteral("UTF-8")},
        {"win1252_declaracao_sem_codificacao", platform::toWin1252(texto(QStringLiteral("<?xml version=\"1.0\"?>"))),
         5},
        {"win1252_codificacao_desconhecida",
         platform::toWin1252(texto(QStringLiteral("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>"))), 5,
         QStringLiteral("US-ASCII")},
        {"utf8_com_um_byte_win1252", umByte, 1, QStringLiteral("UTF-8")},
        {"win1252_declarado",
         platform::toWin1252(texto(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>")))},
        {"utf16_le",
         utf16(texto(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>")), QStringEncoder::Utf16LE)},
        {"utf16_be",
         utf16(texto(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>")), QStringEncoder::Utf16BE)},
        {"utf16_le_sem_declaracao", utf16(texto(QString()), QStringEncoder::Utf16LE)},
        // a comment that speaks of UTF-8 at the start of the document makes
        // it no text held in its UTF-8 form
        {"comentario_que_fala_de_utf8", texto(kDeclUtf8 + QStringLiteral("<!-- encoding utf-8 -->")).toUtf8()},
        // a processing instruction is no declaration
        {"instrucao_sem_declaracao", texto(QStringLiteral("<?xml-stylesheet href=\"a.xsl\"?>")).toUtf8()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFeComponente componente;
        TNotasFiscais& notas = componente.NotasFiscais;
        ASSERT_TRUE(notas.LoadFromFileData(c.arquivo, QStringLiteral("a.xml"), true));
        EXPECT_TRUE(notas.BemFormado());
        ASSERT_EQ(notas.Count(), 1);
        const NotaFiscal& nota = *notas.GetItem(0);
        EXPECT_EQ(nota.NFe.Emit.xNome, c.xNome);
        // what stands before the element (a comment, an instruction) is none of it
        EXPECT_EQ(nota.XMLOriginal, guardado());
        EXPECT_FALSE(QString::fromUtf8(nota.XMLOriginal).contains(QChar(QChar::ReplacementCharacter)));
        EXPECT_EQ(notas.ForaDoUTF8().Bytes, c.foraDoUtf8);
        EXPECT_EQ(notas.ForaDoUTF8().Linha, c.foraDoUtf8 > 0 ? 3 : 0);
        EXPECT_EQ(notas.ForaDoUTF8().Declarada, c.declarada);
        // the text loaded again from what was kept reads the same, as UTF-8
        TNFeComponente outro;
        ASSERT_TRUE(outro.NotasFiscais.LoadFromString(nota.XMLOriginal));
        EXPECT_EQ(outro.NotasFiscais.GetItem(0)->NFe.Emit.xNome, c.xNome);
        EXPECT_EQ(outro.NotasFiscais.ForaDoUTF8().Bytes, 0);
    }
}

// After a byte-order mark of UTF-16, bytes that are no UTF-16 are no XML:
// nothing is read, nothing raised; loaded as a text, they raise.
TEST(Codificacao, Utf16InvalidoNaoEBemFormado) {
    const QByteArray valido = utf16(texto(QString()), QStringEncoder::Utf16LE);
    // the units of a text with a lone high surrogate, little-endian as
    // written by hand
    const QString comSubstituto = texto(QString(), QStringLiteral("P") + QChar(0xD800) + QStringLiteral("o"));
    QByteArray sozinho("\xFF\xFE");
    for (QChar c : comSubstituto) {
        sozinho += static_cast<char>(c.unicode() & 0xFF);
        sozinho += static_cast<char>(c.unicode() >> 8);
    }
    const struct {
        const char* nome;
        QByteArray arquivo;
    } casos[] = {
        {"impar", valido + "<"},
        {"substituto_sozinho", sozinho},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFeComponente componente;
        EXPECT_FALSE(componente.NotasFiscais.LoadFromFileData(c.arquivo, QStringLiteral("a.xml"), true));
        EXPECT_FALSE(componente.NotasFiscais.BemFormado());
        EXPECT_EQ(componente.NotasFiscais.Count(), 0);
        EXPECT_THROW(componente.NotasFiscais.LoadFromString(c.arquivo), platform::Exception);
    }
}

// A document type declaration in the markup is found and named; one in a
// comment, a CDATA section or a processing instruction is their text.
TEST(Codificacao, DeclaracaoDeTipoSoNaMarcacao) {
    const QString entidade = QStringLiteral("<!DOCTYPE nfeProc [<!ENTITY forn \"Fornecedor\">]>");
    const QString longa = QStringLiteral("<!DOCTYPE nfeProc [<!ENTITY a \"%1\">]>").arg(QString(100, QLatin1Char('x')));
    const struct {
        const char* nome;
        QString texto;
        QString declaracao;
    } casos[] = {
        {"entidade", kDeclUtf8 + entidade + QStringLiteral("<nfeProc>&forn;</nfeProc>"), entidade},
        {"sem_subconjunto", QStringLiteral("<!DOCTYPE nfeProc SYSTEM \"a.dtd\"><nfeProc/>"),
         QStringLiteral("<!DOCTYPE nfeProc SYSTEM \"a.dtd\">")},
        {"longa", longa + QStringLiteral("<nfeProc/>"), longa.left(80) + QStringLiteral("...")},
        {"depois_de_um_comentario", QStringLiteral("<!-- <!DOCTYPE a> -->") + entidade + QStringLiteral("<a/>"),
         entidade},
        {"em_comentario", QStringLiteral("<!-- <!DOCTYPE a> --><a/>"), QString()},
        {"em_cdata", QStringLiteral("<a><![CDATA[<!DOCTYPE a>]]></a>"), QString()},
        {"em_instrucao", QStringLiteral("<?pi <!DOCTYPE a>?><a/>"), QString()},
        {"escapada", QStringLiteral("<a>&lt;!DOCTYPE a&gt;</a>"), QString()},
        {"nenhuma", QStringLiteral("<a/>"), QString()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DeclaracaoDeTipo(c.texto), c.declaracao) << c.nome;
}

// A file that carries one is refused naming it, before anything of it is
// kept, in any encoding; the entity it declares is never read as the name.
TEST(Codificacao, ArquivoComDeclaracaoDeTipoERecusado) {
    const QString declaracao = QStringLiteral("<!DOCTYPE NFe [<!ENTITY forn \"Fornecedor\">]>");
    const QString comEntidade = texto(kDeclUtf8 + declaracao, QStringLiteral("&forn;"));
    const struct {
        const char* nome;
        QByteArray arquivo;
        QString nomeada;
    } casos[] = {
        {"entidade", comEntidade.toUtf8(), declaracao},
        {"entidade_em_utf16", utf16(comEntidade, QStringEncoder::Utf16BE), declaracao},
        {"sem_entidade", texto(QStringLiteral("<!DOCTYPE NFe>")).toUtf8(), QStringLiteral("<!DOCTYPE NFe>")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFeComponente componente;
        try {
            componente.NotasFiscais.LoadFromFileData(c.arquivo, QStringLiteral("a.xml"), true);
            ADD_FAILURE() << "aceito";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("o arquivo traz uma declaração <!DOCTYPE (%1), que nenhuma NF-e "
                                                  "traz: as entidades e os valores que ela define não seriam lidos, "
                                                  "e o arquivo não foi importado")
                                       .arg(c.nomeada));
        }
        EXPECT_EQ(componente.NotasFiscais.Count(), 0);
    }
}

} // namespace
