// The access key check: a document's key must name it (emitter, model,
// series, number), carry its right check digit and be its protocol's key.

#include "nfe/chaveacesso.h"
#include "nfe/nfe_model.h"

#include <gtest/gtest.h>

using namespace nfe;

namespace {

// The document the key names: the emitter 33000167000101, NF-e (55) of
// series 1, number 778.
const QString kChave = QStringLiteral("17240133000167000101550010000007781000007786");

struct Documento {
    QString id = QStringLiteral("NFe") + kChave;
    QString emitente = QStringLiteral("33000167000101");
    int modelo = 55;
    int serie = 1;
    int nNF = 778;
    QString chaveProtocolo = kChave; // empty: no protocol
};

TNFe nfeDe(const Documento& d) {
    TNFe n;
    n.infNFe.ID = d.id;
    n.Emit.CNPJCPF = d.emitente;
    n.Ide.modelo = d.modelo;
    n.Ide.serie = d.serie;
    n.Ide.nNF = d.nNF;
    n.procNFe.chNFe = d.chaveProtocolo;
    return n;
}

QString alheia(const QString& chave, const QString& motivo) {
    return QStringLiteral("a chave de acesso ") + chave + QStringLiteral(" não é deste documento: ") + motivo;
}
QString invalida(const QString& chave, const QString& motivo) {
    return QStringLiteral("a chave de acesso ") + chave + QStringLiteral(" não é válida: ") + motivo;
}

struct Caso {
    const char* nome;
    Documento doc;
    QString motivo; // empty: the key names the document
};

std::vector<Caso> casos() {
    // Supplier B's NF-e 87: another document's key.
    const QString deOutro = QStringLiteral("17240160746948000112550010000000871000000874");
    // The key of an NFC-e (65) of series 2, number 3001, by the store 11222333000181.
    const QString nfce = QStringLiteral("17240111222333000181650020000030011000030019");
    // A CPF emitter (529.982.247-25), left-padded with zeros, series 920.
    const QString cpf = QStringLiteral("17240100052998224725559200000001231000001237");
    // An alphanumeric CNPJ: its letters count in the check digit (see
    // DigitoVerificador), which is 4.
    const QString alfa = QStringLiteral("1724011A2B3C4D5E6F7855001000000778100000778");
    // NF-e 7004 of 12ABC34501DE35, check digit 7.
    const QString alfa7004 = QStringLiteral("17240112ABC34501DE35550010000070041000070047");
    // kChave without its check digit.
    const QString semDigito = kChave.left(43);
    std::vector<Caso> r = {
        {"cnpj", {}, {}},
        {"sem_protocolo", {.chaveProtocolo = QString()}, {}},
        {"nfce",
         {.id = QStringLiteral("NFe") + nfce,
          .emitente = QStringLiteral("11222333000181"),
          .modelo = 65,
          .serie = 2,
          .nNF = 3001,
          .chaveProtocolo = nfce},
         {}},
        {"cpf_com_zeros",
         {.id = QStringLiteral("NFe") + cpf,
          .emitente = QStringLiteral("52998224725"),
          .serie = 920,
          .nNF = 123,
          .chaveProtocolo = cpf},
         {}},
        {"cnpj_alfanumerico",
         {.id = QStringLiteral("NFe") + alfa + QStringLiteral("4"),
          .emitente = QStringLiteral("1A2B3C4D5E6F78"),
          .chaveProtocolo = QString()},
         {}},
        {"cnpj_alfanumerico_com_protocolo",
         {.id = QStringLiteral("NFe") + alfa7004,
          .emitente = QStringLiteral("12ABC34501DE35"),
          .nNF = 7004,
          .chaveProtocolo = alfa7004},
         {}},
        {"cnpj_alfanumerico_outro_digito",
         {.id = QStringLiteral("NFe") + alfa + QStringLiteral("0"),
          .emitente = QStringLiteral("1A2B3C4D5E6F78"),
          .chaveProtocolo = QString()},
         invalida(alfa + QStringLiteral("0"), QStringLiteral("o dígito verificador da chave (0) não confere com os "
                                                             "demais algarismos (o certo é 4)"))},
        // the digit the key of 7004 would have if its letters counted as nothing
        // (719 less the letters' 303 is 416, remainder 9: 2) is wrong
        {"cnpj_alfanumerico_digito_sem_as_letras",
         {.id = QStringLiteral("NFe") + alfa7004.left(43) + QStringLiteral("2"),
          .emitente = QStringLiteral("12ABC34501DE35"),
          .nNF = 7004,
          .chaveProtocolo = QString()},
         invalida(alfa7004.left(43) + QStringLiteral("2"), QStringLiteral("o dígito verificador da chave (2) não "
                                                                          "confere com os demais algarismos (o certo "
                                                                          "é 7)"))},
        {"cnpj_alfanumerico_de_outro_emitente",
         {.id = QStringLiteral("NFe") + alfa + QStringLiteral("4"),
          .emitente = QStringLiteral("1A2B3C4D5E6F79"),
          .chaveProtocolo = QString()},
         alheia(alfa + QStringLiteral("4"), QStringLiteral("o emitente da chave (1A2B3C4D5E6F78) não é o CNPJ/CPF do "
                                                           "emitente do documento (1A2B3C4D5E6F79)"))},
        {"cnpj_em_minusculas",
         {.id = QStringLiteral("NFe1724011a2b3c4d5e6f78550010000007781000007783"),
          .emitente = QStringLiteral("1a2b3c4d5e6f78"),
          .chaveProtocolo = QString()},
         invalida(QStringLiteral("1724011a2b3c4d5e6f78550010000007781000007783"),
                  QStringLiteral("o CNPJ/CPF do emitente na chave (1a2b3c4d5e6f78) só pode ter algarismos e letras "
                                 "maiúsculas"))},
        // the tester's forgery: supplier A's NF-e 778 under supplier B's key of NF-e 87
        {"chave_de_outro_documento",
         {.id = QStringLiteral("NFe") + deOutro, .chaveProtocolo = deOutro},
         alheia(deOutro, QStringLiteral("o emitente da chave (60746948000112) não é o CNPJ/CPF do emitente do "
                                        "documento (33000167000101); o número da chave (000000087) não é o nNF do "
                                        "documento (778)"))},
        {"outro_emitente",
         {.emitente = QStringLiteral("60746948000112")},
         alheia(kChave, QStringLiteral("o emitente da chave (33000167000101) não é o CNPJ/CPF do emitente do "
                                       "documento (60746948000112)"))},
        {"sem_emitente",
         {.emitente = QString()},
         alheia(kChave, QStringLiteral(
                            "o emitente da chave (33000167000101) não é o CNPJ/CPF do emitente do documento (vazio)"))},
        {"cpf_no_lugar_do_cnpj",
         {.emitente = QStringLiteral("00167000101")},
         alheia(kChave, QStringLiteral("o emitente da chave (33000167000101) não é o CNPJ/CPF do emitente do "
                                       "documento (00167000101)"))},
        {"outro_modelo",
         {.modelo = 65},
         alheia(kChave, QStringLiteral("o modelo da chave (55) não é o mod do documento (65)"))},
        {"outra_serie",
         {.serie = 2},
         alheia(kChave, QStringLiteral("a série da chave (001) não é a serie do documento (2)"))},
        {"outro_numero",
         {.nNF = 87},
         alheia(kChave, QStringLiteral("o número da chave (000000778) não é o nNF do documento (87)"))},
        {"protocolo_de_outra_chave",
         {.chaveProtocolo = deOutro},
         alheia(kChave, QStringLiteral("o protocolo de autorização (protNFe) é da chave ") + deOutro)},
        {"curta",
         {.id = QStringLiteral("NFe") + semDigito, .chaveProtocolo = semDigito},
         QStringLiteral("a chave de acesso do Id do documento (NFe") + semDigito +
             QStringLiteral(") não é válida: tem 43 caracteres, e não 44")},
        {"longa",
         {.id = QStringLiteral("NFe") + kChave + QStringLiteral("0")},
         QStringLiteral("a chave de acesso do Id do documento (NFe") + kChave +
             QStringLiteral("0) não é válida: tem 45 caracteres, e não 44")},
        {"letra_fora_do_cnpj",
         {.id = QStringLiteral("NFe17240133000167000101550010000007781X00007786"), .chaveProtocolo = QString()},
         invalida(QStringLiteral("17240133000167000101550010000007781X00007786"),
                  QStringLiteral("fora do CNPJ/CPF do emitente (caracteres 7 a 20) ela só pode ter algarismos"))},
    };
    // kChave with each of the nine wrong check digits
    for (int d = 0; d <= 9; ++d) {
        if (d == 6)
            continue;
        const QString errada = semDigito + QString::number(d);
        r.push_back({"digito_errado",
                     {.id = QStringLiteral("NFe") + errada, .chaveProtocolo = errada},
                     invalida(errada, QStringLiteral("o dígito verificador da chave (%1) não confere com os demais "
                                                     "algarismos (o certo é 6)")
                                          .arg(d))});
    }
    return r;
}

TEST(ChaveAcesso, SoAChaveQueNomeiaODocumento) {
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(MotivoChaveAlheia(nfeDe(c.doc)), c.motivo);
    }
}

// Check digits worked out by hand: the weights 2 to 9 from the right, the
// remainder of the sum by 11, 11 minus it (0 for a remainder of 0 or 1).
TEST(ChaveAcesso, DigitoVerificador) {
    const struct {
        const char* chave43;
        int digito;
    } casos[] = {
        {"5206043300991100250655012000000780026730161", 5}, // sum 644, remainder 6
        {"1724013300016700010155001000000778100000778", 6}, // sum 456, remainder 5
        {"1724013300016700010155001000000051100001005", 0}, // sum 342, remainder 1
        {"1724013300016700010155001000000051100001013", 0}, // sum 341, remainder 0
        {"172401330001670001015500100000005110000101", -1}, // 42 digits
        {"17240133000167000101550010000000511000010130", -1},
        // an alphanumeric CNPJ: each character worth its code minus 48 (A 17 ...)
        {"1724011A2B3C4D5E6F7855001000000778100000778", 4},  // sum 1118, remainder 7
        {"17240112ABC34501DE3555001000007004100007004", 7},  // digits 416 + letters 303 = 719, remainder 4
        {"1724011a2b3c4d5e6f7855001000000778100000778", -1}, // small letters
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave43);
        EXPECT_EQ(DigitoChave(QString::fromLatin1(c.chave43)), c.digito);
    }
}

} // namespace
