### Frases do motor do Pelorin: erros, avisos, problemas de um salvamento, nomes de
### categorias, pastas e arquivos, páginas de conversa e relatório.
### As variáveis entre chaves ({ $detalhe }, { $n }...) não se traduzem.

## Categorias (também são os nomes das pastas de um salvamento)

cat-fotos = Photos and videos
cat-mensagens = Messages
cat-whatsapp = WhatsApp
cat-contatos = Contacts
cat-chamadas = Calls
cat-gravacoes = Recordings
cat-arquivos = Files

## Sentido de uma chamada, na planilha de chamadas

chamada-recebida = Incoming
chamada-feita = Outgoing
chamada-perdida = Missed
chamada-recusada = Declined

## Nomes genéricos

celular = Phone
celular-android = Android phone
sem-nome = No name
conversa-sem-titulo = Conversation
# Códigos do strftime para datas e horas nas páginas e planilhas.
formato-data-hora = %Y-%m-%d %H:%M

## Pastas

pasta-sem-data = No date
pasta-apagadas = Recently Deleted
pasta-lixeira = Trash
pasta-anexos = attachments
pasta-nao-existe = the folder { $pasta } does not exist
pasta-destino-invalida = the chosen destination is not a valid folder path

## Arquivos de um salvamento

arquivo-relatorio = Report
arquivo-todas-conversas = All conversations
arquivo-contatos = contacts
arquivo-chamadas = calls

## Títulos das colunas das planilhas, separados por "|"

csv-contatos = Name|Company|Phones|Emails
csv-chamadas = Date|Type|Number|Name|Duration (s)

## Erros

erro-io = Could not read or write a file: { $detalhe }
erro-nao-e-backup = This folder does not look like an iPhone backup made on a PC ({ $detalhe }).
erro-backup-incompleto = This backup was left half-finished. Make a new backup with idevicebackup2 (Debian package libimobiledevice-utils): with the iPhone on the cable, run { "idevicebackup2 backup --full" } followed by a folder, and try again.
erro-pede-senha = This backup is encrypted. Type the password that was chosen when encryption was turned on.
erro-senha-errada = The password does not open this backup. Check upper and lower case and try again.
erro-formato = Found a file in a format I do not recognize: { $detalhe }
erro-banco = Could not read a database from the phone: { $detalhe }
erro-adb = Could not talk to the phone over the cable: { $detalhe }
erro-cancelado = Canceled.

## Android e adb

adb-resposta-invalida = invalid reply from adb
adb-resposta-inesperada = unexpected reply from adb
adb-recusou = the phone refused the request
adb-celular-saiu = the phone was disconnected before its answer ended
adb-celular-calado = the phone stopped answering
adb-pedido-calado = the phone did not answer this request, though it still answers the others
adb-comando-interrompido = the phone stopped the command before its answer ended
android-nao-libera = the device does not allow it

## Ferramentas do Google (adb)

ferramentas-falha-download = could not download Google's tools: { $detalhe }
ferramentas-sem-adb = Google's package does not contain adb

## Backup de iPhone

backup-manifesto-sem-tabela = Manifest.db without the Files table
backup-arquivo-sem-chave = file without a key in an encrypted backup
backup-arquivo-sumiu = file is no longer in the backup
backup-blocos-incompletos = encrypted file whose size is not a whole number of blocks

## Avisos da leitura

aviso-android-contatos = This phone does not release its contacts over the cable. They are usually in your Google account (https://contacts.google.com).
aviso-android-mensagens = This phone does not release its SMS messages over the cable (this happens on many recent devices).
aviso-android-chamadas = This phone does not release its call history over the cable.
aviso-android-contatos-incompleto = Could not read all the contacts of the phone; those that could be read were kept: { $detalhe }
aviso-android-mensagens-incompleto = Could not read all the SMS messages of the phone; those that could be read were kept: { $detalhe }
aviso-android-chamadas-incompleto = Could not read the whole call history of the phone; the calls that could be read were kept: { $detalhe }
aviso-android-whatsapp = On Android, WhatsApp keeps its chats encrypted. The app saves photos, audio, videos and documents; the text messages come back through WhatsApp's own backup.
aviso-android-pasta-ilegivel =
    { $n ->
        [one] Could not read { $n } folder of the phone to the end; what it held was left out of the analysis: { $pasta }
       *[other] Could not read { $n } folders of the phone to the end; what they held was left out of the analysis. The first one: { $pasta }
    }
aviso-android-pastas-demais = This phone has too many folders and files to read to the end: the search stopped at { $pasta }. What was found up to there is in the analysis; the rest was left out.
aviso-iphone-contatos = Could not read the contacts: { $detalhe }
aviso-iphone-mensagens = Could not read the messages: { $detalhe }
aviso-iphone-whatsapp = Could not read the WhatsApp chats: { $detalhe }
aviso-iphone-chamadas = Could not read the calls: { $detalhe }
aviso-iphone-fotos = Could not read the photo library (the photos are saved anyway, by the file date): { $detalhe }
aviso-iphone-contatos-incompleto = Could not read all the contacts; those that could be read were kept: { $detalhe }
aviso-iphone-mensagens-incompleto = Could not read all the messages; those that could be read were kept: { $detalhe }
aviso-iphone-whatsapp-incompleto = Could not read all the WhatsApp chats; what could be read was kept: { $detalhe }
aviso-iphone-chamadas-incompleto = Could not read all the calls; those that could be read were kept: { $detalhe }
aviso-iphone-fotos-incompleto = Could not read the whole photo library (all the photos are saved anyway, some by the file date): { $detalhe }
aviso-iphone-manifesto-incompleto = Could not read the backup's whole list of files; files whose entries could not be read are left out: { $detalhe }
aviso-pasta-ilegivel =
    { $n ->
        [one] { $n } folder or file could not be read: { $pasta }
       *[other] { $n } folders or files could not be read; the first one: { $pasta }
    }

## Problemas de um salvamento

problema-nomes-repetidos = too many repeated names
problema-criar-arquivo = could not create the file at the destination: { $detalhe }
problema-leitura-parou = reading stopped halfway: { $detalhe }
problema-origem-ilegivel = could not read the file at the source: { $detalhe }
problema-gravacao-parou = writing to the destination stopped halfway: { $detalhe }
problema-sha-gravado = the saved file does not match what was read (faulty or full disk?)
problema-sha-origem = the file changed on the phone while it was being copied, or the copy came out different; it is worth saving again
problema-pagina-conversa = could not create the conversation page: { $detalhe }
problema-gravar-conversa = could not write the conversation: { $detalhe }
problema-indice = could not write the index: { $detalhe }
problema-contatos = could not write the contacts: { $detalhe }
problema-chamadas = could not write the calls: { $detalhe }
problema-relatorio = could not write this file: { $detalhe }

## Páginas de conversa

html-anexo-nao-salvo = attachment not saved
html-sub-conversa =
    { $n ->
        [one] { $n } message
       *[other] { $n } messages
    } · saved from { $aparelho } by Pelorin
html-mensagens =
    { $n ->
        [one] { $n } message
       *[other] { $n } messages
    }
html-conversas =
    { $n ->
        [one] { $n } conversation
       *[other] { $n } conversations
    }

## Relatório

rel-titulo = Report · { $aparelho }
rel-h1 = Rescue report
rel-periodo = From { $inicio } to { $fim } · Pelorin { $versao }
rel-col-categoria = Category
rel-col-itens = Items
rel-col-arquivos = Files
rel-col-tamanho = Size
rel-conferidos =
    { $n ->
        [one] { $n } file written and checked with SHA-256 after writing.
       *[other] { $n } files written and checked with SHA-256 after writing.
    }
rel-conferidos-origem = { $n } also checked against the SHA-256 computed on the phone itself.
rel-sem-problemas = No problems: everything was saved and checked.
rel-problemas = Problems
rel-avisos = Reading warnings
rel-json = The full list of files, with the SHA-256 of each one, is in relatorio.json.

## Textos do aplicativo

app-sem-ferramentas = Google's tools have not been downloaded yet.
app-abrindo-backup = Opening the backup…
app-lendo-backup = Reading the backup…
app-nada-aberto = Nothing is open.
app-escolha-categoria = Choose at least one category.
