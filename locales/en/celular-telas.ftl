# The program's sentences about categories, errors, warnings and the report live in celular.ftl and count here too.
# Anything in braces, such as { $n }, is a variable: do not translate it.
# Text between double asterisks, such as **this**, is shown in bold.

## Title bar

tb-so-leitura = Read-only · nothing is written to the phone
tb-idioma = Language
tb-tema = Light/dark theme
tb-minimizar = Minimize
tb-maximizar = Maximize
tb-fechar = Close

## Numbers

sem-data = no date
de-total = { $feitos } of { $total }
itens =
    { $n ->
        [one] { $n } item
       *[other] { $n } items
    }
duracao = { $min }m { $s }s
qtd-fotos =
    { $n ->
        [one] { $n } photo or video
       *[other] { $n } photos and videos
    }
qtd-mensagens =
    { $n ->
        [one] { $n } conversation
       *[other] { $n } conversations
    }
qtd-whatsapp =
    { $n ->
        [one] { $n } item
       *[other] { $n } items
    }
qtd-contatos =
    { $n ->
        [one] { $n } contact
       *[other] { $n } contacts
    }
qtd-chamadas =
    { $n ->
        [one] { $n } call
       *[other] { $n } calls
    }
qtd-gravacoes =
    { $n ->
        [one] { $n } recording
       *[other] { $n } recordings
    }
qtd-arquivos =
    { $n ->
        [one] { $n } file
       *[other] { $n } files
    }

## Step rail

rail-titulo = Your rescue
rail-versao = Version { $versao }
passo-fonte = Where to read from
passo-analise = What can be saved
passo-salvar = Where to save
passo-pronto = Done
passo-fonte-iphone = iPhone backup
passo-fonte-android = Android by cable
passo-fonte-pasta = Card or folder
passo-lendo = Reading…
passo-erro-leitura = Could not read
passo-em-andamento = In progress
passo-erro-salvar = It didn't work
passo-escolha-destino = Choose where to save
passo-n = Step { $n } of 4
origem = Source
origem-dica = The phone and the backup are opened read-only
origem-so-leitura = read-only, never changed

## Common

cancelar = Cancel
voltar = Back
tentar-de-novo = Try again

## Source screen

fonte-titulo = Where shall we save from?
fonte-lead = The app only reads: nothing is written to the phone or the backup. You see everything that can be saved before you decide.
fonte-rodape = Everything stays on your computer. Nothing goes to the internet.
fonte-seguir = See what can be saved
aba-iphone = iPhone or iPad
aba-iphone-sub = From a backup made on the PC
aba-android = Android
aba-android-sub = Through the USB cable
aba-pasta = Card or folder
aba-pasta-sub = SD card, USB stick or a copy of the phone
iphone-escolher-pasta = Choose the iPhone backup folder
iphone-procurando = Looking for backups on this computer…
iphone-vazio-titulo = No iPhone backup on this computer
iphone-vazio-texto = The iPhone doesn't let programs read it directly: the way in is a backup, which is free. The app looks for backups in { "~/Library/Application Support/MobileSync/Backup" }. On Linux the backup is made with idevicebackup2 (Debian package libimobiledevice-utils): with the iPhone on the cable and “Trust” tapped, run { "idevicebackup2 backup --full" } followed by a folder. If it is another folder, choose with “Choose another backup folder” the one it creates inside it, named after the iPhone's identifier.
iphone-ver-passos = See the step-by-step guide
iphone-backups = Backups
iphone-backup-de = Backup from { $data }
iphone-data-desconhecida = Unknown date
iphone-criptografado = Encrypted
iphone-incompleto = Incomplete
iphone-senha = Backup password
iphone-senha-dica = The password chosen when encryption was turned on
iphone-senha-nota = This is the backup's password, not the iPhone's. The app neither keeps nor sends the password. Without it, an encrypted backup cannot be opened.
iphone-outra-pasta = Choose another backup folder
iphone-como-backup = How to make a new backup
android-antes-titulo = Before the first use with Android
android-antes-texto = To talk to the phone over the cable, the app uses Google's official tools (Android SDK Platform-Tools, about 7 MB). They don't come with the installer: they are downloaded straight from Google's servers, just once.
android-concordo = I agree to download Google's tools.
android-concordo-termos = The download follows Google's terms
android-concordo-fim = ; none of my data is sent.
android-baixar = Download from Google
android-celulares = Phones
android-procurando = Looking for the phone…
android-procurando-sub = Plug in the cable and follow the steps below.
android-pronto = Ready
android-permitir = Tap “Allow” on the phone
android-sem-resposta = No answer: unplug and replug the cable
android-sem-permissao = No access permission
android-sem-permissao-nota = The system does not give this program access to the phone over USB. On Linux this is usually granted by adding your user to the **plugdev** group and installing the udev rule of the phone's maker; then log out and back in, and unplug and replug the cable.
android-preparar = How to prepare the phone (only once)
android-passo-1 = In **Settings › About phone**, tap **Build number** 7 times (on some phones it's under “Software information”).
android-passo-2 = Go back and open **Developer options**. Turn on **USB debugging**.
android-passo-3 = Connect the cable to the PC (a data cable, not just a charging one) and unlock the phone.
android-passo-4 = When asked “Allow USB debugging?”, tick “Always allow” and tap **Allow**.
android-tela-quebrada-nota = Broken screen? You can use a mouse with an OTG adapter. After the rescue, you can turn USB debugging off in the same options.
android-procurar = Search again
android-guia-tela = Broken screen
android-guia-pc = The PC doesn't recognise the phone
pasta-titulo = Memory card, USB stick or folder
pasta-texto = The app sorts photos, videos, WhatsApp audio and documents, organises them by month and gives back the original name to what was in the Android trash. Photos deleted from the card are a job for Corvane, which looks for deleted files on cards and disks.
pasta-escolher = Choose the card or folder
pasta-escolher-outra = Choose another

## Analysis screen

lendo-titulo = Reading the phone
lendo-nota = Read-only: nothing is changed. Phones with many photos can take a few minutes.
erro-leitura-titulo = Could not read
erro-leitura-adb = Check that the phone is still unlocked and the cable plugged in. If the phone asks again, tap “Allow”.
analise-backup-de = backup from { $data }
analise-titulo = This is what can be saved
analise-vazia = I found nothing to save
analise-vazia-nota = Check that you chose the right backup or folder. A very old or empty backup may hold no photos or conversations.
analise-salvar-cat = Save { $categoria }
analise-na-lixeira = { $n } in the trash
analise-outro-celular = Another phone
analise-marcados =
    { $n ->
        [one] { $n } item selected
       *[other] { $n } items selected
    }
analise-seguir = Choose where to save
previa = Preview
previa-mais = Show more
previa-lixeira = Trash
previa-mensagens =
    { $n ->
        [one] { $n } message
       *[other] { $n } messages
    }
previa-anexos =
    { $n ->
        [one] { $n } attachment
       *[other] { $n } attachments
    }

## Save screen

salvar-titulo = Where to save?
salvar-salvando = Saving to your PC
salvar-lead = Everything goes into a new folder named after the device and the date. Nothing is overwritten, and every file is checked after it is written.
salvar-destino = Destination folder
salvar-escolher = Choose where to save
salvar-trocar = Change
salvar-espaco = You need room for about { $tamanho }. An external drive is a good idea for keeping a second copy.
salvar-como-conversas = Each conversation becomes a page that opens in the browser, with photos and audio alongside
salvar-como-contatos = { $contatos }.vcf (opens in Outlook, Google and phones) and a spreadsheet
salvar-como-chamadas = Spreadsheet { $chamadas }.csv
salvar-como-fotos = Organised by month
salvar-como-outros = In the category's folder
salvar-comecando = Starting…
salvar-tudo = Save everything

## Report screen

pronto-titulo = Everything saved on your PC
pronto-com-avisos = Saved, with a few warnings
pronto-lead = { $itens } items and { $arquivos } files ({ $tamanho }), each one checked with SHA-256 after saving.
pronto-pasta = Rescue folder
pronto-abrir-pasta = Open the folder
pronto-ver-relatorio = View the report
pronto-atencao = What needs attention
pronto-segunda-copia = Keep a second copy of this folder on an external drive or in the cloud. A single copy, on a single computer, can still be lost.
pronto-outro-celular = Rescue another phone

## Sample data (only in the demonstration, outside the program)

ex-aparelho-iphone = Anna's iPhone
ex-aparelho-ipad = Beth's iPad
ex-gravacao = Recording
ex-problema = the file stopped answering in the middle of the copy
ex-contatos = Anna Smith|Ben Carter|Chloe Davis|Daniel Evans|Emma Foster|Frank Green|Grace Hill
ex-conversas = Family|Work|Mum|Thursday football|Neighbours
ex-trechos = I'll be there at 8, wait for me at the gate|I sent the file by email|Love you, see you Sunday!|Who's bringing the ball?|The water is back at 2 pm
