// The access key check: a document is taken only under a key that names it.

#include "nfe/chaveacesso.h"

#include "nfe/eventos.h"
#include "nfe/nfe_model.h"
#include "platform/strings.h"

#include <QStringList>

namespace nfe {

namespace {

constexpr int kTamanhoChave = 44;

// Compares against the ASCII range, so digits of other scripts fail. An empty text passes, which
// is one reason the caller settles the key's length first.
bool soAlgarismos(QStringView t) {
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Pads on the left but never cuts: 7 in three places gives "007", while 1234 stays "1234", which
// no three-character stretch of a key can equal, so an oversized value shows up as a difference.
QString comZeros(int valor, int tamanho) {
    return QString::number(valor).rightJustified(tamanho, QLatin1Char('0'));
}

} // namespace

QString ChaveDoDocumento(const TNFe& NFe) {
    return NFe.infNFe.ID.mid(3);
}

int DigitoChave(QStringView chave43) {
    if (chave43.size() != kTamanhoChave - 1)
        return -1;
    return platform::DigitoModulo11(chave43);
}

// The checks go from shape to content: a wrong length or a wrong character returns at once, the
// differences from the document are gathered into one message, and the check digit is tested only
// when there are none.
QString MotivoChaveAlheia(const TNFe& NFe) {
    const QString chave = ChaveDoDocumento(NFe);
    const QString invalida = QStringLiteral("a chave de acesso %1 não é válida: ").arg(chave);
    // Everything below cuts the key at fixed offsets and takes its last character, so no other
    // length may get past here.
    if (chave.size() != kTamanhoChave)
        return QStringLiteral("a chave de acesso do Id do documento (%1) não é válida: tem %2 caracteres, e não 44")
            .arg(NFe.infNFe.ID)
            .arg(chave.size());
    const QString emitenteChave = EmitenteDaChave(chave);
    const QStringView chaveView = chave;
    // These two stretches are the whole key but the fourteen characters in the middle, which may
    // hold letters and have their own test next.
    if (!soAlgarismos(chaveView.left(6)) || !soAlgarismos(chaveView.mid(20)))
        return invalida + QStringLiteral("fora do CNPJ/CPF do emitente (caracteres 7 a 20) ela só pode ter algarismos");
    if (!platform::SoAlgarismosEMaiusculas(emitenteChave))
        return invalida +
               QStringLiteral("o CNPJ/CPF do emitente na chave (%1) só pode ter algarismos e letras maiúsculas")
                   .arg(emitenteChave);

    QStringList diferencas;
    // A CPF has 11 digits and the key's field 14, so 12345678901 is compared as 00012345678901.
    const QString emitente = NFe.Emit.CNPJCPF.rightJustified(14, QLatin1Char('0'));
    if (emitenteChave != emitente)
        diferencas << QStringLiteral("o emitente da chave (%1) não é o CNPJ/CPF do emitente do documento (%2)")
                          .arg(emitenteChave, NFe.Emit.CNPJCPF.isEmpty() ? QStringLiteral("vazio") : NFe.Emit.CNPJCPF);
    if (chave.mid(20, 2) != comZeros(NFe.Ide.modelo, 2))
        diferencas << QStringLiteral("o modelo da chave (%1) não é o mod do documento (%2)")
                          .arg(chave.mid(20, 2))
                          .arg(NFe.Ide.modelo);
    if (chave.mid(22, 3) != comZeros(NFe.Ide.serie, 3))
        diferencas << QStringLiteral("a série da chave (%1) não é a serie do documento (%2)")
                          .arg(chave.mid(22, 3))
                          .arg(NFe.Ide.serie);
    if (chave.mid(25, 9) != comZeros(NFe.Ide.nNF, 9))
        diferencas << QStringLiteral("o número da chave (%1) não é o nNF do documento (%2)")
                          .arg(chave.mid(25, 9))
                          .arg(NFe.Ide.nNF);
    const QString& chaveProtocolo = NFe.procNFe.chNFe;
    if (!chaveProtocolo.isEmpty() && chaveProtocolo != chave)
        diferencas << QStringLiteral("o protocolo de autorização (protNFe) é da chave %1").arg(chaveProtocolo);
    if (!diferencas.isEmpty())
        return QStringLiteral("a chave de acesso %1 não é deste documento: ").arg(chave) +
               diferencas.join(QStringLiteral("; "));

    const int digito = DigitoChave(chaveView.left(kTamanhoChave - 1));
    // The last character was shown to be a digit above, so the subtraction gives 0 to 9 and a -1
    // from DigitoChave can never match.
    if (chave.back().unicode() - u'0' != digito)
        return invalida + QStringLiteral("o dígito verificador da chave (%1) não confere com os demais algarismos (o "
                                         "certo é %2)")
                              .arg(chave.back())
                              .arg(digito);
    return {};
}

} // namespace nfe
