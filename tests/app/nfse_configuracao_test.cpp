// The NFS-e set-up of the data module over a throwaway database.

#include "apptest.h"
#include "platform/win1252.h"

#include <QFile>

using apptest::BancoFixture;

namespace {

// Sets the data module up for NFS-e and checks the component it fills: provider, municipality,
// version and environment, then that the result loads XML. Files pass through Fixture, which
// decodes their bytes from Windows-1252. The second test writes its own services table and
// compares the error text that comes out of the set-up.
QString Fixture(const char* nome) {
    QFile f(QStringLiteral(QUORIX_SOURCE_DIR "/tests/nfse/fixtures/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return platform::fromWin1252(f.readAll());
}

// The marker returned when nothing is thrown makes a missing error fail the comparison visibly;
// exceptions of other types pass through.
QString Erro(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::Exception& e) {
        return e.message();
    }
    return QStringLiteral("<nenhum erro>");
}

} // namespace

class NfseDataModule : public BancoFixture {};

TEST_F(NfseDataModule, ConfiguraWebISS202DuasVezesIgual) {
    app::TDM& dm = abreDM();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        dm.ConfiguraNFSe();
        ASSERT_TRUE(dm.NFSeX1.Provider());
        EXPECT_EQ(dm.NFSeX1.Provider()->NomeClasse(), QStringLiteral("TNFSeProviderWebISS202"));
        EXPECT_EQ(dm.sPROVEDOR, QStringLiteral("WebISS"));
        EXPECT_EQ(dm.NFSeX1.Configuracoes()->Geral.CodigoMunicipio(), 1702109);
        EXPECT_EQ(dm.NFSeX1.Configuracoes()->Geral.Versao, nfse::TVersaoNFSe::ve202);
        EXPECT_EQ(dm.NFSeX1.Configuracoes()->WebServices.AmbienteCodigo(), 1);
        // Checked in both rounds, so a count that grew with each set-up would fail the second one.
        EXPECT_EQ(dm.NFSeX1.LeiturasDaTabela(), 1);
    }
    // The passwords stay empty.
    EXPECT_EQ(dm.NFSeX1.Configuracoes()->Certificados.Senha, QString());
    EXPECT_EQ(dm.NFSeX1.Configuracoes()->Geral.Emitente.WSSenha, QString());
    EXPECT_EQ(dm.NFSeX1.Configuracoes()->WebServices.ProxyPass, QString());

    for (const char* arquivo : {"nfse-abrasf202.xml", "rps-abrasf202-rps.xml"}) {
        dm.NFSeX1.NotasFiscais().Clear();
        ASSERT_TRUE(dm.NFSeX1.NotasFiscais().LoadFromString(Fixture(arquivo)));
    }
    // Emptied first, so that index 0 below is the note of this load.
    dm.NFSeX1.NotasFiscais().Clear();
    dm.NFSeX1.NotasFiscais().LoadFromString(Fixture("nfse-abrasf202.xml"));
    const nfse::TNFSe& n = dm.NFSeX1.NotasFiscais()[0]->NFSe;
    EXPECT_EQ(n.Numero, QStringLiteral("123"));
    EXPECT_TRUE(n.Link.startsWith(QStringLiteral("https://araguaina.producao.")));
}

TEST_F(NfseDataModule, ErroDoComponentePassaIgual) {
    app::TDM& dm = abreDM();
    {
        // The table lists just 1100015, so the search for 1702109 must fail.
        QFile f(pasta.filePath(QStringLiteral("NFSeXServicos.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[1100015]\r\nNome=Alta Floresta\r\nUF=RO\r\nProvedor=WebISS\r\n");
    }
    nfse::TNFSeX outro;
    EXPECT_EQ(Erro([&] { dm.ConfiguraNFSe(outro); }), QStringLiteral("Código do Município [1702109] não Encontrado."));
    EXPECT_FALSE(outro.Provider());
}
