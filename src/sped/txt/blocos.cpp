#include "blocos.h"

#include "platform/datetime.h"

namespace sped {

QString MensagemSemPai(const QString& AFilho, const QString& APai) {
    return QStringLiteral("O registro %1 deve ser filho do registro %2, e não existe nenhum %2 pai!").arg(AFilho, APai);
}

void Soma(int& ACont, int AValor) {
    int resultado = 0;
    if (__builtin_add_overflow(ACont, AValor, &resultado))
        throw platform::EOverflow(QStringLiteral("Estouro na contagem de linhas do arquivo SPED."));
    ACont = resultado;
}

void EntradaSeHouver(TEntradasBloco9& AEntradas, const char* AReg, int ACount) {
    if (ACount > 0)
        AEntradas.append({QString::fromLatin1(AReg), ACount});
}

void TBlocoSPED::EntradasBloco9(TEntradasBloco9& AEntradas) const {
    if (Abertura() && Abertura()->IND_MOV == TIndMov::imComDados)
        RegistrosBloco9(AEntradas);
}

QString TBlocoSPED::Reg(const char* ACodigo) const {
    return Delimitador() + QString::fromLatin1(ACodigo);
}

bool TBlocoSPED::AddLinha(QString ALinha, const TWriteRegistroEvent& AOnWrite) {
    if (AOnWrite)
        AOnWrite(ALinha);
    if (Add(std::move(ALinha)) < 0)
        return false;
    Soma(QtdLinhas(), 1);
    return true;
}

void TBlocoSPED::AddGancho(const TWriteRegistroEvent& AHook) {
    if (!AHook)
        return;
    QString linha;
    AHook(linha);
    AddLinha(linha);
}

void TBlocoSPED::AddEncerramento(const char* ACodigo, const TWriteRegistroEvent& AOnWrite) {
    int& qtd = QtdLinhas();
    Soma(qtd, 1);
    QString linha = Reg(ACodigo) + LFill(qtd);
    if (AOnWrite)
        AOnWrite(linha);
    if (Add(linha) < 0)
        --qtd;
}

bool TBlocoSPED::DesdeData(int AAno, int AMes, int ADia) const {
    return DT_INI() >= platform::EncodeDate(AAno, AMes, ADia);
}

} // namespace sped
