### Frases do motor do Pelorin: erros, avisos, problemas de um salvamento, nomes de
### categorias, pastas e arquivos, páginas de conversa e relatório.
### As variáveis entre chaves ({ $detalhe }, { $n }...) não se traduzem.

## Categorias (também são os nomes das pastas de um salvamento)

cat-fotos = الصور والفيديوهات
cat-mensagens = الرسائل
cat-whatsapp = واتساب
cat-contatos = جهات الاتصال
cat-chamadas = المكالمات
cat-gravacoes = التسجيلات
cat-arquivos = الملفات

## Sentido de uma chamada, na planilha de chamadas

chamada-recebida = واردة
chamada-feita = صادرة
chamada-perdida = فائتة
chamada-recusada = مرفوضة

## Nomes genéricos

celular = الهاتف
celular-android = هاتف أندرويد
sem-nome = بدون اسم
conversa-sem-titulo = محادثة
# Códigos do strftime para datas e horas nas páginas e planilhas.
formato-data-hora = %d/%m/%Y %H:%M

## Pastas

pasta-sem-data = بدون تاريخ
pasta-apagadas = المحذوفة مؤخرًا
pasta-lixeira = سلة المهملات
pasta-anexos = المرفقات
pasta-nao-existe = المجلد { $pasta } غير موجود
pasta-destino-invalida = الوجهة المختارة ليست مسار مجلد صالحًا

## Arquivos de um salvamento

arquivo-relatorio = التقرير
arquivo-todas-conversas = كل المحادثات
arquivo-contatos = جهات الاتصال
arquivo-chamadas = المكالمات

## Títulos das colunas das planilhas, separados por "|"

csv-contatos = الاسم|الشركة|الهواتف|البريد الإلكتروني
csv-chamadas = التاريخ|النوع|الرقم|الاسم|المدة (ث)

## Erros

erro-io = تعذّرت قراءة ملف أو كتابته: { $detalhe }
erro-nao-e-backup = لا يبدو هذا المجلد نسخة احتياطية لجهاز iPhone مصنوعة على الكمبيوتر ({ $detalhe }).
erro-backup-incompleto = هذه النسخة الاحتياطية لم تكتمل. أنشئ نسخة احتياطية جديدة بالأداة idevicebackup2 (الحزمة libimobiledevice-utils في Debian): بعد توصيل iPhone بالكابل، شغّل { "idevicebackup2 backup --full" } متبوعًا بمجلد، ثم حاول مرة أخرى.
erro-pede-senha = هذه النسخة الاحتياطية مشفّرة. اكتب كلمة السر التي اختيرت عند تفعيل التشفير.
erro-senha-errada = كلمة السر لا تفتح هذه النسخة الاحتياطية. تحقّق من الأحرف الكبيرة والصغيرة ثم حاول مرة أخرى.
erro-formato = وجدت ملفًا بتنسيق لا أعرفه: { $detalhe }
erro-banco = تعذّرت قراءة قاعدة بيانات من الهاتف: { $detalhe }
erro-adb = تعذّر التواصل مع الهاتف عبر الكابل: { $detalhe }
erro-cancelado = تم الإلغاء.

## Android e adb

adb-resposta-invalida = رد غير صالح من adb
adb-resposta-inesperada = رد غير متوقع من adb
adb-recusou = رفض الهاتف الطلب
adb-celular-saiu = انقطع اتصال الهاتف قبل أن ينتهي رده
adb-celular-calado = توقف الهاتف عن الرد
adb-pedido-calado = لم يرد الهاتف على هذا الطلب، مع أنه ما زال يرد على الطلبات الأخرى
adb-comando-interrompido = أوقف الهاتف الأمر قبل أن ينتهي رده
android-nao-libera = الجهاز لا يسمح بذلك

## Ferramentas do Google (adb)

ferramentas-falha-download = تعذّر تنزيل أدوات Google: { $detalhe }
ferramentas-sem-adb = حزمة Google لا تحتوي على adb

## Backup de iPhone

backup-manifesto-sem-tabela = ملف Manifest.db بدون الجدول Files
backup-arquivo-sem-chave = ملف بدون مفتاح في نسخة احتياطية مشفّرة
backup-arquivo-sumiu = الملف لم يعد موجودًا في النسخة الاحتياطية
backup-blocos-incompletos = ملف مشفّر حجمه لا ينقسم إلى كتل كاملة

## Avisos da leitura

aviso-android-contatos = هذا الهاتف لا يتيح جهات الاتصال عبر الكابل. عادةً ما تكون محفوظة في حسابك على Google (https://contacts.google.com).
aviso-android-mensagens = هذا الهاتف لا يتيح رسائل SMS عبر الكابل (يحدث هذا في كثير من الأجهزة الحديثة).
aviso-android-chamadas = هذا الهاتف لا يتيح سجل المكالمات عبر الكابل.
aviso-android-contatos-incompleto = تعذّرت قراءة كل جهات الاتصال في الهاتف؛ احتُفظ بما أمكن قراءته منها: { $detalhe }
aviso-android-mensagens-incompleto = تعذّرت قراءة كل رسائل SMS في الهاتف؛ احتُفظ بما أمكن قراءته منها: { $detalhe }
aviso-android-chamadas-incompleto = تعذّرت قراءة كل سجل المكالمات في الهاتف؛ احتُفظ بالمكالمات التي أمكن قراءتها: { $detalhe }
aviso-android-whatsapp = على أندرويد، يحفظ واتساب المحادثات مشفّرة. يحفظ التطبيق الصور والتسجيلات الصوتية والفيديوهات والمستندات؛ أما الرسائل النصية فتُستعاد من النسخة الاحتياطية لواتساب نفسه.
aviso-android-pasta-ilegivel = تعذّرت قراءة مجلدات من الهاتف حتى النهاية (العدد: { $n })، فبقي ما فيها خارج التحليل. أولها: { $pasta }
aviso-android-pastas-demais = في الهاتف مجلدات وملفات أكثر من أن تُقرأ حتى النهاية، فتوقّف البحث عند { $pasta }. ما وُجد حتى تلك النقطة موجود في التحليل، وبقي الباقي خارجه.
aviso-iphone-contatos = تعذّرت قراءة جهات الاتصال: { $detalhe }
aviso-iphone-mensagens = تعذّرت قراءة الرسائل: { $detalhe }
aviso-iphone-whatsapp = تعذّرت قراءة محادثات واتساب: { $detalhe }
aviso-iphone-chamadas = تعذّرت قراءة المكالمات: { $detalhe }
aviso-iphone-fotos = تعذّرت قراءة مكتبة الصور (تُحفظ الصور رغم ذلك، حسب تاريخ الملف): { $detalhe }
aviso-iphone-contatos-incompleto = تعذّرت قراءة كل جهات الاتصال؛ احتُفظ بما أمكن قراءته منها: { $detalhe }
aviso-iphone-mensagens-incompleto = تعذّرت قراءة كل الرسائل؛ احتُفظ بما أمكن قراءته منها: { $detalhe }
aviso-iphone-whatsapp-incompleto = تعذّرت قراءة كل محادثات واتساب؛ احتُفظ بما أمكن قراءته: { $detalhe }
aviso-iphone-chamadas-incompleto = تعذّرت قراءة كل المكالمات؛ احتُفظ بما أمكن قراءته منها: { $detalhe }
aviso-iphone-fotos-incompleto = تعذّرت قراءة مكتبة الصور كاملةً (تُحفظ كل الصور رغم ذلك، وبعضها حسب تاريخ الملف): { $detalhe }
aviso-iphone-manifesto-incompleto = تعذّرت قراءة قائمة ملفات النسخة الاحتياطية كاملةً؛ الملفات التي تعذّرت قراءة مدخلاتها لم تُدرج: { $detalhe }
aviso-pasta-ilegivel = تعذّرت قراءة مجلدات أو ملفات (العدد: { $n }). أولها: { $pasta }

## Problemas de um salvamento

problema-nomes-repetidos = أسماء مكررة كثيرة جدًا
problema-criar-arquivo = تعذّر إنشاء الملف في الوجهة: { $detalhe }
problema-leitura-parou = توقفت القراءة في المنتصف: { $detalhe }
problema-origem-ilegivel = تعذّرت قراءة الملف في المصدر: { $detalhe }
problema-gravacao-parou = توقفت الكتابة في الوجهة في المنتصف: { $detalhe }
problema-sha-gravado = الملف المكتوب لا يطابق ما تمت قراءته (قرص معطوب أو ممتلئ؟)
problema-sha-origem = تغيّر الملف على الهاتف أثناء نسخه، أو جاءت النسخة مختلفة؛ يُستحسن الحفظ مرة أخرى
problema-pagina-conversa = تعذّر إنشاء صفحة المحادثة: { $detalhe }
problema-gravar-conversa = تعذّرت كتابة المحادثة: { $detalhe }
problema-indice = تعذّرت كتابة الفهرس: { $detalhe }
problema-contatos = تعذّرت كتابة جهات الاتصال: { $detalhe }
problema-chamadas = تعذّرت كتابة المكالمات: { $detalhe }
problema-relatorio = تعذّرت كتابة هذا الملف: { $detalhe }

## Páginas de conversa

html-anexo-nao-salvo = لم يُحفظ المرفق
html-sub-conversa = عدد الرسائل: { $n } · حُفظت من { $aparelho } بواسطة Pelorin
html-mensagens = عدد الرسائل: { $n }
html-conversas = عدد المحادثات: { $n }

## Relatório

rel-titulo = التقرير · { $aparelho }
rel-h1 = تقرير استعادة البيانات
rel-periodo = من { $inicio } إلى { $fim } · Pelorin { $versao }
rel-col-categoria = الفئة
rel-col-itens = العناصر
rel-col-arquivos = الملفات
rel-col-tamanho = الحجم
rel-conferidos = الملفات المكتوبة والمتحقَّق منها بـ SHA-256 بعد الكتابة: { $n }.
rel-conferidos-origem = منها { $n } تم التحقق منها أيضًا بـ SHA-256 المحسوب على الهاتف نفسه.
rel-sem-problemas = لا توجد مشكلات: تم حفظ كل شيء والتحقق منه.
rel-problemas = المشكلات
rel-avisos = تنبيهات القراءة
rel-json = القائمة الكاملة للملفات، مع SHA-256 لكل ملف، موجودة في relatorio.json.

## Textos do aplicativo

app-sem-ferramentas = لم يتم تنزيل أدوات Google بعد.
app-abrindo-backup = جارٍ فتح النسخة الاحتياطية…
app-lendo-backup = جارٍ قراءة النسخة الاحتياطية…
app-nada-aberto = لا يوجد شيء مفتوح.
app-escolha-categoria = اختر فئة واحدة على الأقل.
