### Frases do motor do Pelorin: erros, avisos, problemas de um salvamento, nomes de
### categorias, pastas e arquivos, páginas de conversa e relatório.
### As variáveis entre chaves ({ $detalhe }, { $n }...) não se traduzem.

## Categorias (também são os nomes das pastas de um salvamento)

cat-fotos = Fotografias e vídeos
cat-mensagens = Mensagens
cat-whatsapp = WhatsApp
cat-contatos = Contactos
cat-chamadas = Chamadas
cat-gravacoes = Gravações
cat-arquivos = Ficheiros

## Sentido de uma chamada, na planilha de chamadas

chamada-recebida = Recebida
chamada-feita = Efetuada
chamada-perdida = Não atendida
chamada-recusada = Rejeitada

## Nomes genéricos

celular = Telemóvel
celular-android = Telemóvel Android
sem-nome = Sem nome
conversa-sem-titulo = Conversa
# Códigos do strftime para datas e horas nas páginas e planilhas.
formato-data-hora = %d/%m/%Y %H:%M

## Pastas

pasta-sem-data = Sem data
pasta-apagadas = Apagadas recentemente
pasta-lixeira = Reciclagem
pasta-anexos = anexos
pasta-nao-existe = a pasta { $pasta } não existe
pasta-destino-invalida = o destino escolhido não é um caminho de pasta válido

## Arquivos de um salvamento

arquivo-relatorio = Relatório
arquivo-todas-conversas = Todas as conversas
arquivo-contatos = contactos
arquivo-chamadas = chamadas

## Títulos das colunas das planilhas, separados por "|"

csv-contatos = Nome|Empresa|Telefones|E-mails
csv-chamadas = Data|Tipo|Número|Nome|Duração (s)

## Erros

erro-io = Não foi possível ler ou gravar um ficheiro: { $detalhe }
erro-nao-e-backup = Esta pasta não parece uma cópia de segurança de iPhone feita no computador ({ $detalhe }).
erro-backup-incompleto = Esta cópia de segurança ficou a meio. Faça uma cópia nova com o idevicebackup2 (pacote libimobiledevice-utils do Debian): com o iPhone ligado pelo cabo, execute { "idevicebackup2 backup --full" } seguido de uma pasta e tente novamente.
erro-pede-senha = Esta cópia de segurança está encriptada. Introduza a palavra-passe escolhida quando ativou a encriptação.
erro-senha-errada = A palavra-passe não abre esta cópia de segurança. Verifique as maiúsculas e minúsculas e tente novamente.
erro-formato = Encontrei um ficheiro num formato que não reconheço: { $detalhe }
erro-banco = Não foi possível ler uma base de dados do telemóvel: { $detalhe }
erro-adb = Não foi possível comunicar com o telemóvel pelo cabo: { $detalhe }
erro-cancelado = Cancelado.

## Android e adb

adb-resposta-invalida = resposta inválida do adb
adb-resposta-inesperada = resposta inesperada do adb
adb-recusou = o telemóvel recusou o pedido
adb-celular-saiu = o telemóvel desligou-se antes de terminar a resposta
adb-celular-calado = o telemóvel deixou de responder
adb-pedido-calado = o telemóvel não respondeu a este pedido, embora ainda responda aos outros
adb-comando-interrompido = o telemóvel interrompeu o comando antes de terminar a resposta
android-nao-libera = o aparelho não o permite

## Ferramentas do Google (adb)

ferramentas-falha-download = não foi possível transferir as ferramentas da Google: { $detalhe }
ferramentas-sem-adb = o pacote da Google não contém o adb

## Backup de iPhone

backup-manifesto-sem-tabela = Manifest.db sem a tabela Files
backup-arquivo-sem-chave = ficheiro sem chave numa cópia de segurança encriptada
backup-arquivo-sumiu = o ficheiro já não está na cópia de segurança
backup-blocos-incompletos = ficheiro encriptado com um tamanho que não fecha em blocos

## Avisos da leitura

aviso-android-contatos = Este telemóvel não disponibiliza os contactos pelo cabo. Costumam estar na sua conta Google (https://contacts.google.com).
aviso-android-mensagens = Este telemóvel não disponibiliza as mensagens SMS pelo cabo (acontece em muitos aparelhos recentes).
aviso-android-chamadas = Este telemóvel não disponibiliza o registo de chamadas pelo cabo.
aviso-android-contatos-incompleto = Não foi possível ler todos os contactos do telemóvel; os que foi possível ler foram mantidos: { $detalhe }
aviso-android-mensagens-incompleto = Não foi possível ler todas as mensagens SMS do telemóvel; as que foi possível ler foram mantidas: { $detalhe }
aviso-android-chamadas-incompleto = Não foi possível ler todo o registo de chamadas do telemóvel; as chamadas que foi possível ler foram mantidas: { $detalhe }
aviso-android-whatsapp = No Android, o WhatsApp guarda as conversas encriptadas. A app guarda fotografias, áudios, vídeos e documentos; as mensagens de texto recuperam-se pela cópia de segurança do próprio WhatsApp.
aviso-android-pasta-ilegivel =
    { $n ->
        [one] Não foi possível ler até ao fim { $n } pasta do telemóvel; o que lá estava ficou fora da análise: { $pasta }
       *[other] Não foi possível ler até ao fim { $n } pastas do telemóvel; o que lá estava ficou fora da análise. A primeira: { $pasta }
    }
aviso-android-pastas-demais = Este telemóvel tem pastas e ficheiros demais para ler até ao fim: a procura parou em { $pasta }. O que foi encontrado até aí está na análise; o resto ficou de fora.
aviso-iphone-contatos = Não foi possível ler os contactos: { $detalhe }
aviso-iphone-mensagens = Não foi possível ler as mensagens: { $detalhe }
aviso-iphone-whatsapp = Não foi possível ler as conversas do WhatsApp: { $detalhe }
aviso-iphone-chamadas = Não foi possível ler as chamadas: { $detalhe }
aviso-iphone-fotos = Não foi possível ler a biblioteca de fotografias (as fotografias são guardadas na mesma, pela data do ficheiro): { $detalhe }
aviso-iphone-contatos-incompleto = Não foi possível ler todos os contactos; os que foi possível ler foram mantidos: { $detalhe }
aviso-iphone-mensagens-incompleto = Não foi possível ler todas as mensagens; as que foi possível ler foram mantidas: { $detalhe }
aviso-iphone-whatsapp-incompleto = Não foi possível ler todas as conversas do WhatsApp; o que foi possível ler foi mantido: { $detalhe }
aviso-iphone-chamadas-incompleto = Não foi possível ler todas as chamadas; as que foi possível ler foram mantidas: { $detalhe }
aviso-iphone-fotos-incompleto = Não foi possível ler a biblioteca de fotografias inteira (todas as fotografias são guardadas na mesma, algumas pela data do ficheiro): { $detalhe }
aviso-iphone-manifesto-incompleto = Não foi possível ler toda a lista de ficheiros da cópia de segurança; os ficheiros cuja entrada não foi possível ler ficaram de fora: { $detalhe }
aviso-pasta-ilegivel =
    { $n ->
        [one] Não foi possível ler { $n } pasta ou ficheiro: { $pasta }
       *[other] Não foi possível ler { $n } pastas ou ficheiros; o primeiro: { $pasta }
    }

## Problemas de um salvamento

problema-nomes-repetidos = demasiados nomes repetidos
problema-criar-arquivo = não foi possível criar o ficheiro no destino: { $detalhe }
problema-leitura-parou = a leitura parou a meio: { $detalhe }
problema-origem-ilegivel = não foi possível ler o ficheiro na origem: { $detalhe }
problema-gravacao-parou = a gravação no destino parou a meio: { $detalhe }
problema-sha-gravado = o ficheiro gravado não corresponde ao que foi lido (disco com defeito ou cheio?)
problema-sha-origem = o ficheiro mudou no telemóvel enquanto era copiado, ou a cópia saiu diferente; vale a pena guardar de novo
problema-pagina-conversa = não foi possível criar a página da conversa: { $detalhe }
problema-gravar-conversa = não foi possível gravar a conversa: { $detalhe }
problema-indice = não foi possível gravar o índice: { $detalhe }
problema-contatos = não foi possível gravar os contactos: { $detalhe }
problema-chamadas = não foi possível gravar as chamadas: { $detalhe }
problema-relatorio = não foi possível gravar este ficheiro: { $detalhe }

## Páginas de conversa

html-anexo-nao-salvo = anexo não guardado
html-sub-conversa =
    { $n ->
        [one] { $n } mensagem
       *[other] { $n } mensagens
    } · guardado do { $aparelho } pelo Pelorin
html-mensagens =
    { $n ->
        [one] { $n } mensagem
       *[other] { $n } mensagens
    }
html-conversas =
    { $n ->
        [one] { $n } conversa
       *[other] { $n } conversas
    }

## Relatório

rel-titulo = Relatório · { $aparelho }
rel-h1 = Relatório do resgate
rel-periodo = De { $inicio } a { $fim } · Pelorin { $versao }
rel-col-categoria = Categoria
rel-col-itens = Itens
rel-col-arquivos = Ficheiros
rel-col-tamanho = Tamanho
rel-conferidos =
    { $n ->
        [one] { $n } ficheiro gravado e verificado pelo SHA-256 depois de gravado.
       *[other] { $n } ficheiros gravados e verificados pelo SHA-256 depois de gravados.
    }
rel-conferidos-origem = { $n } verificados também com o SHA-256 calculado no próprio telemóvel.
rel-sem-problemas = Nenhum problema: tudo foi guardado e verificado.
rel-problemas = Problemas
rel-avisos = Avisos da leitura
rel-json = A lista completa dos ficheiros, com o SHA-256 de cada um, está em relatorio.json.

## Textos do aplicativo

app-sem-ferramentas = As ferramentas da Google ainda não foram transferidas.
app-abrindo-backup = A abrir a cópia de segurança…
app-lendo-backup = A ler a cópia de segurança…
app-nada-aberto = Nada aberto.
app-escolha-categoria = Escolha pelo menos uma categoria.
